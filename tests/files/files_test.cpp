// The file layer: reads that never wait and never take more than the
// format can need; writes that replace the old file only once they are whole.
#include "files/files.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/files/as_another_user.h"
#include "tests/files/failing_close.h"
#include "tests/files/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        char name[] = "/tmp/brumelt-files-XXXXXX";
        dir = mkdtemp(name);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string at(const std::string& name) const { return (dir / name).string(); }
    void put(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::string content(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename());
        std::sort(n.begin(), n.end());
        return n;
    }
};

TEST_F(Files, AReadTakesOnlyRegularFilesUpToTheirLimit) {
    put("ten", "0123456789");
    put("empty", "");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "ten", dir / "link");
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    using R = files::Read;
    struct Case {
        const char* name;
        std::size_t limit;
        bool follow;
        R::Status status;
        const char* error;
    } cases[] = {
        {"ten", 10, false, R::ok, ""},
        {"ten", 9, false, R::refused, "larger than 9 bytes"},
        {"ten", 11, false, R::ok, ""},
        {"empty", 0, false, R::ok, ""},
        {"none", 10, false, R::missing, "No such file or directory"},
        {"folder", 10, false, R::refused, "a folder"},
        {"fifo", 10, false, R::refused, "not a regular file"},  // without a writer: never waits
        {"fifo", 10, true, R::refused, "not a regular file"},
        {"link", 10, false, R::refused, "a symbolic link"},
        {"link", 10, true, R::ok, ""},
        {"zero", 1 << 20, true, R::refused, "not a regular file"},
        {"zero", 1 << 20, false, R::refused, "a symbolic link"},
        {"dangling", 10, true, R::missing, "No such file or directory"},
    };
    for (const Case& c : cases) {
        R r = files::read(at(c.name), c.limit, c.follow);
        SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.limit) + (c.follow ? " followed" : ""));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.bytes, c.status == R::ok && std::string(c.name) != "empty" ? "0123456789" : "");
    }
}

TEST_F(Files, AnUnreadableFileIsAFailureNotAMissingFile) {
    put("secret", "x");
    fs::permissions(dir / "secret", fs::perms::none);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const std::optional<bool> refused = as_another_user([&] {
        const files::Read r = files::read(at("secret"), 10, false);
        return r.status == files::Read::failed && r.error == "Permission denied";
    });
    if (!refused) GTEST_SKIP() << "no unprivileged user";
    EXPECT_TRUE(*refused);
}

TEST_F(Files, AWriteReplacesTheWholeFileAndLeavesNothingBeside) {
    put("f", "a much longer old content");
    ASSERT_TRUE(files::write_whole(at("f"), "new", 3));
    EXPECT_EQ(content("f"), "new");
    EXPECT_EQ(names(), std::vector<std::string>{"f"});
    ASSERT_TRUE(files::write_whole(at("g"), "", 0)) << "an empty file";
    EXPECT_EQ(names(), (std::vector<std::string>{"f", "g"}));
}

TEST_F(Files, AWriteReplacesALinkAtItsNameAndNeverWritesThroughIt) {
    put("target", "not ours");
    fs::create_symlink(dir / "target", dir / "settings");
    ASSERT_TRUE(files::write_whole(at("settings"), "ours", 4));
    EXPECT_EQ(content("target"), "not ours");
    EXPECT_FALSE(fs::is_symlink(dir / "settings"));
    EXPECT_EQ(content("settings"), "ours");
}

TEST_F(Files, AWriteThatRunsOutOfRoomLeavesTheOldFileAndNothingElse) {
    const std::string block(100, 'n');
    for (rlim_t room : {rlim_t(0), rlim_t(50), rlim_t(99)}) {
        put("f", "old");
        std::string error;
        {
            FileSizeLimit limit(room);
            EXPECT_FALSE(files::write_whole(at("f"), block.data(), block.size(), &error)) << room;
        }
        EXPECT_EQ(error, "File too large") << room;
        EXPECT_EQ(content("f"), "old") << room;
        EXPECT_EQ(names(), std::vector<std::string>{"f"}) << room;
    }
    FileSizeLimit limit(100);
    EXPECT_TRUE(files::write_whole(at("f"), block.data(), block.size())) << "just room";
}

TEST_F(Files, AFullDiskFailsTheWriteWithItsReason) {
    if (::geteuid() != 0) GTEST_SKIP() << "a small tmpfs needs root";
    // in a mount namespace of its own, so that no one else sees the mount
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(2);
        put("f", "old");
        std::string big(256 * 1024, 'x'), error;
        bool ok = files::write_whole(at("f"), big.data(), big.size(), &error);
        ::_exit(!ok && error == "No space left on device" && content("f") == "old" &&
                        names() == std::vector<std::string>{"f"}
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Files, AnOutputPatchedThenDroppedLeavesNothing) {
    {
        files::Output out(at("w"));
        EXPECT_TRUE(out.write("header--data", 12));
        EXPECT_TRUE(out.write_at(0, "HEAD", 4));
        EXPECT_EQ(names().size(), 1u) << "the temporary file, beside";
    }
    EXPECT_TRUE(names().empty());
    files::Output out(at("w"));
    out.write("header--data", 12);
    out.write_at(0, "HEAD", 4);
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(content("w"), "HEADer--data");
}

TEST_F(Files, ANewFileNeverTakesTheNameOfAnother) {
    put("capture-0001.png", "earlier");
    files::Output out(at("capture-0001.png"));
    out.write("new", 3);
    EXPECT_FALSE(out.commit_new(at("capture-0001.png")));
    EXPECT_TRUE(out.taken());
    EXPECT_FALSE(out.failed());
    EXPECT_TRUE(out.commit_new(at("capture-0002.png")));
    EXPECT_FALSE(out.taken());
    EXPECT_EQ(content("capture-0001.png"), "earlier");
    EXPECT_EQ(content("capture-0002.png"), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"capture-0001.png", "capture-0002.png"}));
}

// A close that fails is a write that failed: the old file stays, whether
// the new one was to replace it or to take a free name.
TEST_F(Files, AWriteWhoseCloseFailsKeepsTheOldFileAndNothingElse) {
    put("f", "old");
    std::string error;
    {
        FailingClose failing;
        EXPECT_FALSE(files::write_whole(at("f"), "new", 3, &error));
    }
    EXPECT_EQ(error, "Input/output error");
    EXPECT_EQ(content("f"), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"f"});
    {
        FailingClose failing;
        files::Output out(at("f"));
        out.write("new", 3);
        EXPECT_FALSE(out.commit_new(at("g")));
        EXPECT_FALSE(out.taken()) << "a failure, not a name taken";
        EXPECT_TRUE(out.failed());
    }
    EXPECT_EQ(names(), std::vector<std::string>{"f"});
}

// The player's files are as readable as any other file they make: the
// umask decides, not the private mode of a temporary file.
TEST_F(Files, AWrittenFileHasTheModeTheUmaskGives) {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const mode_t expected = 0666 & ~mask;
    if (expected == 0600) GTEST_SKIP() << "this umask cannot tell the modes apart";
    ASSERT_TRUE(files::write_whole(at("whole"), "x", 1));
    files::Output out(at("whole"));
    out.write("y", 1);
    ASSERT_TRUE(out.commit_new(at("new")));
    for (const char* name : {"whole", "new"}) {
        struct stat st;
        ASSERT_EQ(::stat(at(name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, expected) << name;
    }
}

TEST_F(Files, AnOutputInAFolderThatIsNotThereFailsAtOnce) {
    files::Output out(at("no/such/file"));
    EXPECT_TRUE(out.failed());
    EXPECT_EQ(out.error(), "No such file or directory");
    EXPECT_FALSE(out.write("x", 1));
    EXPECT_FALSE(out.commit());
}

}  // namespace
