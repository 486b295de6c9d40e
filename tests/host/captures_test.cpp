#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/captures.h"
#include "host/png.h"
#include "pc/machine/machine.h"
#include "pc/regs.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one case, and puts it back.
class Env {
public:
    Env(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string, because the pointer from getenv may not survive
        // the setenv below. A null value means the variable is to be absent.
        if (const char* was = std::getenv(name)) was_ = was;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Env() {
        if (was_)
            setenv(name_, was_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> was_;
};

class Captures : public ::testing::Test {
protected:
    // The process number keeps test runs at the same time apart.
    fs::path dir = fs::temp_directory_path() / ("captures_test_" + std::to_string(getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(Captures, GoToTheChosenFolderElseThePicturesElseTheDataFolder) {
    Env home("HOME", dir.c_str()), config("XDG_CONFIG_HOME", nullptr), pictures("XDG_PICTURES_DIR", nullptr),
        data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(host::captures_dir("/my/shots"), "/my/shots");
    EXPECT_EQ(host::captures_dir(""), (dir / ".local/share/brumelt/captures").string());
    {
        // The inner block ends this setting, so XDG_DATA_HOME is unset again for the checks that
        // follow.
        Env d("XDG_DATA_HOME", "/data");
        EXPECT_EQ(host::captures_dir(""), "/data/brumelt/captures");
    }
    fs::create_directories(dir / ".config");
    // $HOME has to be expanded to the temporary folder. Bilder itself is never created, so the
    // answer does not depend on its existence.
    std::ofstream(dir / ".config" / "user-dirs.dirs") << "# made by xdg-user-dirs\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(host::captures_dir(""), (dir / "Bilder" / "Brumelt").string());
    // Opening the stream empties the file, so this line replaces the earlier one.
    std::ofstream(dir / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/\"\n";
    EXPECT_EQ(host::captures_dir(""), (dir / ".local/share/brumelt/captures").string()) << "the home folder itself";
    // The file still names the home folder, and the environment variable wins over it.
    Env p("XDG_PICTURES_DIR", "/pics");
    EXPECT_EQ(host::captures_dir(""), "/pics/Brumelt");
}

// The XDG rules: a folder that is not absolute is to be ignored.
TEST_F(Captures, APicturesFolderThatIsNotAbsoluteIsIgnored) {
    Env home("HOME", dir.c_str()), config("XDG_CONFIG_HOME", nullptr), pictures("XDG_PICTURES_DIR", nullptr),
        data("XDG_DATA_HOME", nullptr);
    const std::string fallback = (dir / ".local/share/brumelt/captures").string();
    fs::create_directories(dir / ".config");
    struct Case {
        const char* env;    // XDG_PICTURES_DIR, or null
        const char* lines;  // user-dirs.dirs
        std::string expected;
    } cases[] = {
        {"Pictures", "", fallback},
        {"./Pictures", "", fallback},
        {"/abs/Pictures", "", "/abs/Pictures/Brumelt"},
        {nullptr, "XDG_PICTURES_DIR=\"Bilder\"\n", fallback},
        {nullptr, "XDG_PICTURES_DIR=\"$HOMEBilder\"\n", fallback},
        {nullptr, "XDG_PICTURES_DIR=\"/srv/pics\"\n", "/srv/pics/Brumelt"},
        {nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", (dir / "Bilder" / "Brumelt").string()},
    };
    for (const Case& c : cases) {
        Env p("XDG_PICTURES_DIR", c.env);
        std::ofstream(dir / ".config" / "user-dirs.dirs") << c.lines;
        EXPECT_EQ(host::captures_dir(""), c.expected) << (c.env ? c.env : c.lines);
    }
    fs::remove(dir / ".config" / "user-dirs.dirs");
    Env d("XDG_DATA_HOME", "data");
    EXPECT_EQ(host::captures_dir(""), fallback) << "a data folder that is not absolute";
}

// The same rule for the folder of user-dirs.dirs: a relative
// XDG_CONFIG_HOME is ignored, whatever lies under it from where the run is.
TEST_F(Captures, AConfigFolderThatIsNotAbsoluteIsIgnored) {
    Env home("HOME", dir.c_str()), pictures("XDG_PICTURES_DIR", nullptr), data("XDG_DATA_HOME", nullptr);
    fs::create_directories(dir / ".config");
    fs::create_directories(dir / "cfg");
    std::ofstream(dir / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    std::ofstream(dir / "cfg" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/pics\"\n";
    const fs::path was = fs::current_path();
    fs::current_path(dir);
    const std::string absolute = (dir / "cfg").string();
    struct Case {
        const char* config;
        std::string expected;
    } cases[] = {
        {"cfg", (dir / "Bilder" / "Brumelt").string()},
        {"./cfg", (dir / "Bilder" / "Brumelt").string()},
        {"", (dir / "Bilder" / "Brumelt").string()},
        {nullptr, (dir / "Bilder" / "Brumelt").string()},
        {absolute.c_str(), "/srv/pics/Brumelt"},
    };
    for (const Case& c : cases) {
        Env config("XDG_CONFIG_HOME", c.config);
        EXPECT_EQ(host::captures_dir(""), c.expected) << (c.config ? c.config : "unset");
    }
    fs::current_path(was);
}

TEST_F(Captures, AUserDirsFileThatIsNoFileIsNotWaitedOn) {
    Env home("HOME", dir.c_str()), config("XDG_CONFIG_HOME", nullptr), pictures("XDG_PICTURES_DIR", nullptr),
        data("XDG_DATA_HOME", nullptr);
    fs::create_directories(dir / ".config");
    const fs::path dirs = dir / ".config" / "user-dirs.dirs";
    const std::string fallback = (dir / ".local/share/brumelt/captures").string();
    fs::create_symlink("/dev/zero", dirs);
    EXPECT_EQ(host::captures_dir(""), fallback) << "a link to /dev/zero";
    fs::remove(dirs);
    ASSERT_EQ(::mkfifo(dirs.c_str(), 0600), 0);
    EXPECT_EQ(host::captures_dir(""), fallback) << "a FIFO without a writer";
}

TEST(PlayerView, IsThePictureAsTheWindowShowsIt) {
    struct Case {
        int w, h;
        bool aspect;
        int out_w, out_h, sx, sy;
    };
    // With aspect, 320x200 becomes 4:3: 320 * 5 = 1600 and 200 * 6 = 1200. For 720x400 the factors
    // are not whole (1280 / 720 is about 1.78), so sx is 0 and only the size is checked.
    for (Case c : {Case{320, 200, true, 1600, 1200, 5, 6}, Case{320, 200, false, 1280, 800, 4, 4},
                   Case{320, 240, true, 1280, 960, 4, 4}, Case{640, 480, true, 1280, 960, 2, 2},
                   Case{720, 400, true, 1280, 960, 0, 0}}) {
        std::vector<std::uint32_t> rgb(std::size_t(c.w) * c.h), out;
        // Each pixel's value is its own index, so a pixel taken from the wrong place shows.
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint32_t(i);
        int w, h;
        host::player_view(rgb, c.w, c.h, c.aspect, out, w, h);
        EXPECT_EQ(w, c.out_w) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.out_h) << c.w << "x" << c.h;
        ASSERT_EQ(out.size(), std::size_t(w) * h);
        if (!c.sx) continue;
        // each pixel a whole block: the last of the first block, the first of the next
        EXPECT_EQ(out[std::size_t(c.sy - 1) * w + c.sx - 1], rgb[0]);
        EXPECT_EQ(out[c.sx], rgb[1]);
        EXPECT_EQ(out[std::size_t(c.sy) * w], rgb[std::size_t(c.w)]);
        EXPECT_EQ(out.back(), rgb.back());
    }
}

TEST_F(Captures, NeverOverwriteAndTakeTheNumberAfterTheHighest) {
    pc::reset();
    REGS r{};
    // BIOS video mode 13h, 320x200 in 256 colours, gives the captures a screen to save.
    r.x.ax = 0x13;
    int86(0x10, &r, &r);
    fs::path shots = dir / "shots";
    EXPECT_EQ(host::save_capture(shots.string(), "brumlevel", true), (shots / "brumlevel-0001.png").string());
    EXPECT_EQ(host::save_capture(shots.string(), "brumlevel", true), (shots / "brumlevel-0002.png").string());
    // The numbers jump from 2 to 41, so the next is 42 and the gap stays unfilled. The two other
    // files must not count: one has no number, the other a different prefix.
    std::ofstream(shots / "brumlevel-0041.png") << "a player's own";
    std::ofstream(shots / "brumlevel-x.png") << "not a number";
    std::ofstream(shots / "brumelt-0099.png") << "another program's";
    EXPECT_EQ(host::save_capture(shots.string(), "brumlevel", true), (shots / "brumlevel-0042.png").string());
    std::ifstream kept(shots / "brumlevel-0041.png");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "a player's own");
    // The screen has not changed between the two captures, so equal sizes are expected.
    EXPECT_EQ(fs::file_size(shots / "brumlevel-0001.png"), fs::file_size(shots / "brumlevel-0042.png"));
    // relative folders are made whole in the terminal's line
    fs::path here = fs::current_path();
    // A relative folder is resolved against the working directory, which is put back before
    // TearDown removes this one.
    fs::current_path(dir);
    EXPECT_EQ(host::save_capture("rel", "p", false), (dir / "rel" / "p-0001.png").string());
    fs::current_path(here);
    EXPECT_EQ(host::save_capture("/proc/no/such", "p", false), "") << "a folder it cannot make";
}

TEST_F(Captures, NumbersOfEveryWidthCount) {
    pc::reset();
    struct Case {
        const char* there;  // a file already in the folder
        const char* next;
    } cases[] = {
        {"p-7.png", "p-0008.png"},
        {"p-00041.png", "p-0042.png"},
        {"p-9999.png", "p-10000.png"},
        {"p-12345.png", "p-12346.png"},
        {"p-123456789.png", "p-123456790.png"},
        {"p-1234567890.png", "p-0001.png"},  // ten digits: no number of ours
        {"p-.png", "p-0001.png"},
        {"p-12a.png", "p-0001.png"},
        {"p-0012.jpg", "p-0001.png"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "w");
        fs::create_directories(dir / "w");
        std::ofstream(dir / "w" / c.there) << "x";
        EXPECT_EQ(host::save_capture((dir / "w").string(), "p", false), (dir / "w" / c.next).string()) << c.there;
    }
}

// Two windows pressing F12 at once: every capture in a file of its own,
// whole, none lost.
TEST_F(Captures, TwoSavesAtOnceEachGetTheirOwnFile) {
    pc::reset();
    const fs::path shots = dir / "race";
    fs::create_directories(shots);
    constexpr int each = 25;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> savers;
    for (int k = 0; k < 2; ++k) {
        pid_t pid = ::fork();
        if (pid == 0) {
            char c;
            ::close(start[1]);
            if (::read(start[0], &c, 1) != 0) ::_exit(1);
            for (int i = 0; i < each; ++i)
                if (host::save_capture(shots.string(), "p", false).empty()) ::_exit(1);
            ::_exit(0);
        }
        savers.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t pid : savers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every save reported its file";
    }
    const std::string one = host::save_capture(shots.string(), "p", false);
    EXPECT_EQ(one, (shots / "p-0051.png").string()) << "the numbers 1 to 50 taken";
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(shots)) {
        names.insert(e.path().filename());
        EXPECT_EQ(fs::file_size(e.path()), fs::file_size(one)) << e.path() << " whole";
    }
    EXPECT_EQ(names.size(), std::size_t(2 * each + 1)) << "nothing lost, nothing beside";
}

// Only a picture this program saved is a capture that a later one may replace.
TEST(PngFile, OnlyOurOwnPicturesAreCaptures) {
    const std::string ours = host::png_bytes(std::vector<std::uint32_t>(6, 0x123456), 3, 2);
    const std::string signature = "\x89PNG\r\n\x1a\n";
    const std::string mark = std::string("tEXt") + host::capture_key + '\0' + host::capture_text;
    struct Case {
        std::string head;
        bool capture;
    } cases[] = {
        {ours, true},
        {signature + std::string("\0\0\0\rIHDR", 8) + mark, true},
        {signature + std::string("\0\0\0\rIHDR tEXtComment\0a photo", 28), false},
        {signature, false},
        {mark, false},
        {"x" + signature + mark, false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(host::is_capture(c.head), c.capture) << c.head.size() << " bytes";
}

TEST_F(Captures, APictureIsWrittenWholeOrFailsWithItsReason) {
    const std::vector<std::uint32_t> rgb(6, 0xFF8000);
    std::ofstream(dir / "file") << "x";
    fs::create_directories(dir / "folder.png");
    struct Case {
        std::string name;
        bool written;
        const char* says;
    } cases[] = {
        {"a.png", true, ""},
        {"new/folders/a.png", true, ""},
        {"file/a.png", false, "Not a directory"},
        {"folder.png", false, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(host::write_png((dir / c.name).string(), rgb, 3, 2, &error), c.written);
        EXPECT_EQ(error, c.says);
        if (c.written) {
            std::ifstream in(dir / c.name, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), host::png_bytes(rgb, 3, 2));
        }
    }
}

}  // namespace
