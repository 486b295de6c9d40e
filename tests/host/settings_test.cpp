#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/settings.h"

namespace fs = std::filesystem;

namespace {

class SettingsFile : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("settings_test_" + std::to_string(getpid()));
    std::string file = (dir / "brumelt" / "settings.conf").string();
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
    host::Settings s = host::read_settings(file);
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
    EXPECT_EQ(host::settings_path(), "");
    if (!config.empty()) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    if (!home.empty()) setenv("HOME", home.c_str(), 1);
}

}  // namespace
