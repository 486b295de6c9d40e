#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "host/settings.h"
#include "tests/files/as_another_user.h"
#include "tests/files/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

class SettingsFile : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("settings_test_" + std::to_string(getpid()));
    // Built from dir, which must stay declared above it, since members are initialised in the
    // order of their declaration.
    std::string file = (dir / "brumelt" / "settings.conf").string();
    // Clears the folder without making it, so the first write_settings has to create it.
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& text) {
        fs::create_directories(fs::path(file).parent_path());
        std::ofstream(file) << text;
    }
};

TEST_F(SettingsFile, WhatIsWrittenIsReadBack) {
    host::Settings s;
    s.window_w = 1280, s.window_h = 960;
    s.fullscreen = true, s.aspect = false, s.sound = false, s.scores = true;
    ASSERT_TRUE(host::write_settings(file, s)) << "the folder is made";
    EXPECT_EQ(host::read_settings(file), s);
    host::Settings some;
    some.sound = true;
    ASSERT_TRUE(host::write_settings(file, some));
    EXPECT_EQ(host::read_settings(file), some) << "what is not kept stays unset";
    EXPECT_EQ(host::read_settings((dir / "none.conf").string()), host::Settings{}) << "no file: no settings";
}

TEST_F(SettingsFile, APlayersOwnEditsAreRead) {
    write("# mine\n\n  window=640x400 \nfullscreen = no\r\n");
    host::Settings s = host::read_settings(file).value();
    EXPECT_EQ(s.window_w, 640);
    EXPECT_EQ(s.window_h, 400);
    EXPECT_EQ(s.fullscreen, false);
    EXPECT_FALSE(s.sound.has_value());
}

TEST_F(SettingsFile, ADamagedFileIsIgnoredWithOneLine) {
    for (const char* text : {"window = 640x\n", "window = 10x10\n", "fullscreen = maybe\n", "colour = blue\n", "scores = 1\n",
                             "sound = yes\n\x01\x02garbage\n", "window = 99999999999x480\n"}) {
        write(text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(host::read_settings(file), host::Settings{}) << text;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("machine: ignoring the damaged settings file " + file + " (line "), std::string::npos)
            << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line";
    }
}

TEST_F(SettingsFile, EveryLimitIsTestedFromBothSides) {
    const std::string comment_line = "#" + std::string(1022, '-') + "\n";  // 1 KiB
    std::string just_fits;
    for (std::size_t i = 0; i < host::settings_limit / 1024; ++i) just_fits += comment_line;
    struct Case {
        std::string text;
        bool read;
        std::optional<int> w, h;
    } cases[] = {
        {"window = 64x64\n", true, 64, 64},
        {"window = 63x64\n", false, {}, {}},
        {"window = 64x63\n", false, {}, {}},
        {"window = 16384x16384\n", true, 16384, 16384},
        {"window = 16385x16384\n", false, {}, {}},
        {"window = 16384x16385\n", false, {}, {}},
        {just_fits, true, {}, {}},
        {just_fits + "\n", false, {}, {}},
    };
    for (const Case& c : cases) {
        write(c.text);
        testing::internal::CaptureStderr();
        std::optional<host::Settings> s = host::read_settings(file);
        std::string err = testing::internal::GetCapturedStderr();
        SCOPED_TRACE(c.text.size() > 40 ? std::to_string(c.text.size()) + " bytes" : c.text);
        ASSERT_TRUE(s || c.text.size() > host::settings_limit);
        if (c.text.size() > host::settings_limit) {
            EXPECT_FALSE(s.has_value()) << "too large to be read";
            continue;
        }
        EXPECT_EQ(err.empty(), c.read) << err;
        EXPECT_EQ(s->window_w, c.w);
        EXPECT_EQ(s->window_h, c.h);
    }
}

// What cannot be read is said, and given as nothing, so that the window
// does not write over it at its end.
TEST_F(SettingsFile, AFileThatCannotBeReadIsSaidAndLeftAlone) {
    fs::create_directories(fs::path(file).parent_path());
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "sound = no\n";
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, "a symbolic link"},
        {"a link to a good file", [&] { fs::create_symlink(victim, file); }, "a symbolic link"},
        {"a FIFO", [&] { ::mkfifo(file.c_str(), 0600); }, "not a regular file"},
        {"a folder", [&] { fs::create_directory(file); }, "a folder"},
        {"200 MB without a newline",
         [&] {
             std::ofstream f(file);
             f.seekp(200 * 1000 * 1000 - 1);
             f.put('x');
         },
         "larger than 65536 bytes"},
    };
    for (const Case& c : cases) {
        fs::remove_all(file);
        c.make();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(host::read_settings(file).has_value()) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "machine: cannot read the settings file " + file + " (" + c.reason + "); it is left as it is\n")
            << c.what;
    }
    fs::remove_all(file);
}

TEST_F(SettingsFile, AnUnreadableFileIsNotTakenAsMissing) {
    write("sound = no\n");
    fs::permissions(file, fs::perms::none);
    auto unreadable = [&] {
        testing::internal::CaptureStderr();
        bool nothing = !host::read_settings(file).has_value();
        std::string err = testing::internal::GetCapturedStderr();
        return nothing && err.find("(Permission denied); it is left as it is") != std::string::npos;
    };
    // readable by the other user up to the file itself
    for (fs::path p = file; p != dir.parent_path(); p = p.parent_path()) ::chmod(p.c_str(), 0755);
    ::chmod(file.c_str(), 0);
    const std::optional<bool> said = as_another_user(unreadable);
    if (!said) GTEST_SKIP() << "no unprivileged user";
    EXPECT_TRUE(*said);
}

TEST_F(SettingsFile, AFailedWriteSaysWhyAndKeepsTheOldFile) {
    write("sound = no\n");
    host::Settings s;
    s.window_w = 1280, s.window_h = 960, s.fullscreen = true;
    std::string error;
    {
        FileSizeLimit full(20);  // the header's comment alone is longer
        EXPECT_FALSE(host::write_settings(file, s, &error));
    }
    EXPECT_EQ(error, "File too large");
    host::Settings old;
    old.sound = false;
    EXPECT_EQ(host::read_settings(file), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(file).parent_path()), {}), 1) << "nothing beside";
}

TEST_F(SettingsFile, ALinkAtTheOldTemporaryNameIsNeverWrittenThrough) {
    fs::create_directories(fs::path(file).parent_path());
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "precious\n";
    fs::create_symlink(victim, file + ".new");
    host::Settings s;
    s.sound = true;
    ASSERT_TRUE(host::write_settings(file, s));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious\n");
}

// Two windows closing at once: every read sees one writer's whole file.
TEST_F(SettingsFile, TwoWritersAtOnceNeverTearTheFile) {
    host::Settings a, b;
    a.window_w = 640, a.window_h = 480, a.sound = true;
    b.window_w = 1920, b.window_h = 1440, b.fullscreen = true, b.aspect = false;
    ASSERT_TRUE(host::write_settings(file, a));
    std::vector<pid_t> writers;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    for (const host::Settings* s : {&a, &b}) {
        pid_t pid = ::fork();
        if (pid == 0) {
            // both start together, when the pipe closes
            char c;
            ::close(start[1]);
            if (::read(start[0], &c, 1) != 0) ::_exit(1);
            for (int i = 0; i < 1000; ++i)
                if (!host::write_settings(file, *s)) ::_exit(1);
            ::_exit(0);
        }
        writers.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    int reads = 0, torn = 0;
    std::vector<int> statuses(writers.size(), -1);
    for (std::size_t ended = 0; ended < writers.size();) {
        std::optional<host::Settings> s = host::read_settings(file);
        ++reads;
        if (!s || (*s != a && *s != b)) ++torn;
        for (std::size_t i = 0; i < writers.size(); ++i) {
            int status = 0;
            if (statuses[i] == -1 && ::waitpid(writers[i], &status, WNOHANG) == writers[i])
                statuses[i] = status, ++ended;
        }
    }
    for (int status : statuses)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every write reported done";
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_GT(reads, 10);
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(file).parent_path()), {}), 1) << "nothing beside";
}

TEST_F(SettingsFile, TheCommandLineWinsOverTheFile) {
    host::Settings file_says;
    file_says.window_w = 1280, file_says.window_h = 960;
    file_says.fullscreen = true, file_says.aspect = false, file_says.sound = false, file_says.scores = true;

    host::MachineOptions plain;
    host::apply_settings(plain, file_says, file);
    EXPECT_EQ(plain.settings_file, file);
    EXPECT_TRUE(plain.fullscreen);
    EXPECT_FALSE(plain.aspect);
    EXPECT_FALSE(plain.sound);
    EXPECT_TRUE(plain.scores);
    EXPECT_EQ(plain.window_w, 1280);
    EXPECT_EQ(host::settings_of(plain), file_says);

    host::MachineOptions given;
    given.given = {true, true, true, true, true};  // --scale=2 --windowed --aspect --sound --no-scores
    given.scale = 2;
    host::apply_settings(given, file_says, file);
    EXPECT_FALSE(given.fullscreen);
    EXPECT_TRUE(given.aspect);
    EXPECT_TRUE(given.sound);
    EXPECT_FALSE(given.scores);
    EXPECT_EQ(given.window_w, 0);
    host::Settings now = host::settings_of(given);
    EXPECT_EQ(now.window_w, 640);
    EXPECT_EQ(now.window_h, 480);
}

// A window the player never resized is kept at its scale, 4:3 or square;
// one resized keeps its own size whatever the scale and aspect say.
TEST(SettingsOf, AWindowIsKeptAtItsScaleOrItsOwnSize) {
    struct Case {
        int scale;
        bool aspect;
        int window_w, window_h;  // 0: never resized
        int kept_w, kept_h;
    } cases[] = {
        {1, true, 0, 0, 320, 240},      {1, false, 0, 0, 320, 200},      {3, true, 0, 0, 960, 720},
        {3, false, 0, 0, 960, 600},     {16, false, 0, 0, 5120, 3200},   {2, true, 1000, 700, 1000, 700},
        {2, false, 1000, 700, 1000, 700},
    };
    for (const Case& c : cases) {
        host::MachineOptions o;
        o.scale = c.scale, o.aspect = c.aspect, o.window_w = c.window_w, o.window_h = c.window_h;
        o.fullscreen = c.scale == 2, o.sound = c.aspect, o.scores = !c.aspect;
        const host::Settings s = host::settings_of(o);
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " aspect " << c.aspect << " window " << c.window_w);
        EXPECT_EQ(s.window_w, c.kept_w);
        EXPECT_EQ(s.window_h, c.kept_h);
        EXPECT_EQ(s.aspect, c.aspect);
        EXPECT_EQ(s.fullscreen, o.fullscreen);
        EXPECT_EQ(s.sound, o.sound);
        EXPECT_EQ(s.scores, o.scores);
    }
}

TEST(ScoresFolder, FollowsTheXdgRules) {
    std::string data = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/p", 1);
    // XDG_DATA_HOME, or nothing for unset; the folder
    const struct {
        const char* data;
        const char* folder;
    } cases[] = {{"/x/data", "/x/data/brumelt"},
                 {"relative/data", "/home/p/.local/share/brumelt"},
                 {nullptr, "/home/p/.local/share/brumelt"}};
    for (const auto& c : cases) {
        if (c.data)
            setenv("XDG_DATA_HOME", c.data, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(host::scores_folder(), c.folder) << (c.data ? c.data : "unset");
    }
    unsetenv("HOME");
    EXPECT_EQ(host::scores_folder(), "");
    if (!data.empty()) setenv("XDG_DATA_HOME", data.c_str(), 1);
    if (!home.empty()) setenv("HOME", home.c_str(), 1);
}

TEST(SettingsPath, FollowsTheXdgRules) {
    // Copied into strings before the first setenv, which may invalidate the pointers getenv
    // returned.
    std::string config = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "/x/conf", 1);
    EXPECT_EQ(host::settings_path(), "/x/conf/brumelt/settings.conf");
    setenv("HOME", "/home/p", 1);
    setenv("XDG_CONFIG_HOME", "relative/conf", 1);
    EXPECT_EQ(host::settings_path(), "/home/p/.config/brumelt/settings.conf") << "a relative folder is ignored";
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(host::settings_path(), "/home/p/.config/brumelt/settings.conf");
    unsetenv("HOME");
    // With neither variable set there is no place for the file, and the path is empty.
    EXPECT_EQ(host::settings_path(), "");
    if (!config.empty()) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    if (!home.empty()) setenv("HOME", home.c_str(), 1);
}

}  // namespace
