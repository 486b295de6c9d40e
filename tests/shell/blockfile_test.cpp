// The block files: a save replaces the old file only once the new one is
// whole, so a disk that fills part way loses nothing.
#include "shell/blockfile.h"

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell_fixture.h"

namespace {

// Files may grow to 'bytes' at most while it lives, as on a disk with that
// much room left: a write past it fails (EFBIG) instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit saved_{};
    sighandler_t old_handler_;
};

class BlockFile : public Shell {
protected:
    Bytes read(const std::string& relative) const {
        std::ifstream in(data / relative, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), {});
    }
    std::vector<std::string> names_in_bin() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(data / "bin")) names.push_back(e.path().filename());
        return names;
    }
};

TEST_F(BlockFile, ASaveReplacesTheWholeFileAndLeavesNothingBeside) {
    write("bin/table.dat", Bytes(40, 0xEE));
    const Bytes block{1, 2, 3, 4, 5};
    ASSERT_EQ(saveblock("TABLE.DAT", block.data(), block.size()), 1);
    EXPECT_EQ(read("bin/table.dat"), block) << "no tail of the longer old file";
    EXPECT_EQ(names_in_bin(), std::vector<std::string>{"table.dat"});
}

TEST_F(BlockFile, ASaveThatRunsOutOfRoomLeavesTheOldFileWhole) {
    const Bytes old(14, 0x11), block(14, 0x22);
    struct Case {
        rlim_t room;
        const char* what;
    } cases[] = {{0, "no room at all"}, {4, "room for part of the block"}, {13, "one byte short"}};
    for (const Case& c : cases) {
        write("bin/brumelt.cfg", old);
        {
            FileSizeLimit limit(c.room);
            EXPECT_EQ(saveblock("BRUMELT.CFG", block.data(), block.size()), 0) << c.what;
        }
        EXPECT_EQ(read("bin/brumelt.cfg"), old) << c.what;
        EXPECT_EQ(names_in_bin(), std::vector<std::string>{"brumelt.cfg"}) << c.what << ": nothing left beside";
    }
    FileSizeLimit exactly(14);
    EXPECT_EQ(saveblock("BRUMELT.CFG", block.data(), block.size()), 1) << "room for the whole block";
    EXPECT_EQ(read("bin/brumelt.cfg"), block);
}

TEST_F(BlockFile, AFailedFirstSaveLeavesNoFile) {
    const Bytes block(420, 0x33);
    {
        FileSizeLimit limit(100);
        EXPECT_EQ(saveblock("BRUMELT.HIG", block.data(), block.size()), 0);
    }
    EXPECT_TRUE(names_in_bin().empty());
}

}  // namespace
