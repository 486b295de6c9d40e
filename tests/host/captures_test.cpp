/*
 * Checks where captures are stored, how the saved picture is scaled and how its files are
 * numbered. The folder tests put HOME and the XDG variables under their own control, so the
 * settings of whoever runs them play no part. The numbering test saves real files in a temporary
 * folder and reads the results back from disk. The scaling test needs neither: it passes numbered
 * pixels through player_view and looks at where they land.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/captures.h"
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

}  // namespace
