#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/console_font.h"
#include "host/run.h"
#include "pc/dos.h"
#include "pc/machine/audio.h"
#include "pc/machine/machine.h"
#include "pc/ports.h"
#include "tests/demo/demo.h"
#include "tests/files/failing_close.h"
#include "tests/files/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

class Run : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("run_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // host::run opens it.
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }
    static std::string read(const std::string& file) {
        // Binary, so that captures compare byte for byte. A file that cannot be opened reads as an
        // empty string, so a size check is what tells a missing capture from a real one.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Runs 'program' headless with these words after the program name.
    static int run(std::vector<std::string> words, int (*program)(int, char**)) {
        words.insert(words.begin(), "testprog");
        words.insert(words.begin() + 1, "--headless");
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        return host::run(int(words.size()), argv.data(), "C:\\BIN", program);
    }
};

std::vector<std::string> seen_words;
int echo_words(int argc, char** argv) {
    // Copies the words: argv points into strings local to Run::run, which are gone when the test
    // looks.
    seen_words.assign(argv, argv + argc);
    return 7;
}

TEST_F(Run, TheProgramSeesItsOwnWordsAndItsCodeComesBack) {
    EXPECT_EQ(run({"+gamma", "--seconds=3", "+debug"}, echo_words), 7);
    EXPECT_EQ(seen_words, (std::vector<std::string>{"testprog", "+gamma", "+debug"}));
}

int wait_forever(int, char**) {
    // No key is scripted, so getch keeps waiting and it is the time limit that ends the run.
    for (;;) dos::getch();
}

TEST_F(Run, TheTimeLimitStopsTheMachineWithItsOwnStatus) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--seconds=2"}, wait_forever), host::exit_time_limit);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("2 virtual seconds"), std::string::npos);
    // The virtual clock can still be read after the run. It must have stopped at or after the
    // limit, but less than a tenth of a second past it.
    EXPECT_GE(pc::now_ns(), 2000000000u);
    EXPECT_LT(pc::now_ns(), 2100000000u);
}

TEST_F(Run, BadOptionsAndScriptsStopBeforeTheProgram) {
    write("bad.script", "0 mouse 1 1\n# fine\n30 key Nope\n");
    seen_words.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--play=" + path("bad.script")}, echo_words), host::exit_script_error);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("bad.script:3:"), std::string::npos) << err;
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--play=" + path("missing.script")}, echo_words), host::exit_script_error);
    testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--frobnicate"}, echo_words), host::exit_bad_option);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--frobnicate"), std::string::npos);
    EXPECT_TRUE(seen_words.empty());
    // computer players join the network program only
    for (const char* bots : {"--bots=1", "--bots=3:hard"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(run({bots}, echo_words), host::exit_bad_option) << bots;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("network match only"), std::string::npos) << bots;
        EXPECT_TRUE(seen_words.empty()) << bots;
    }
}

std::string log_of_keys;
// Logs each key as frame:code. Esc (27) is the way out of the endless loop, through dos::exit with
// status 0.
int read_keys(int, char**) {
    log_of_keys.clear();
    for (;;) {
        int k = dos::getch();
        log_of_keys += std::to_string(pc::frame_count()) + ":" + std::to_string(k) + " ";
        if (k == 27) dos::exit(0);
    }
}

TEST_F(Run, ScriptedKeysArriveAtTheirFrames) {
    write("keys.script", "0 key x\n10 key Up\n25 key Esc\n");
    EXPECT_EQ(run({"--play=" + path("keys.script"), "--seconds=5"}, read_keys), 0);
    // x arrives as 120 in frame 0. Up has no character, so getch gives 0 and then, in the same
    // frame, the scan code 72 (0x48). Esc gives 27 in frame 25, well before the limit of 5
    // seconds.
    EXPECT_EQ(log_of_keys, "0:120 10:0 10:72 25:27 ");
}

int exit_handlers_order(int, char**) {
    // The handlers capture nothing, so they reach the log through this static pointer.
    static std::string* out;
    out = &log_of_keys;
    out->clear();
    dos::atexit([] { *out += "a"; });
    dos::atexit([] { *out += "b"; });
    return 3;  // returning from main runs the handlers like exit
}

TEST_F(Run, ReturningFromTheProgramRunsTheExitHandlers) {
    EXPECT_EQ(run({}, exit_handlers_order), 3);
    // The handler registered last runs first, as with C's atexit.
    EXPECT_EQ(log_of_keys, "ba");
}

TEST_F(Run, TheCalendarStartsAtAFixedTimeOrTheOneSet) {
    // Static, because a lambda passed as a plain function pointer cannot capture a local.
    static long seen;
    auto take_time = [](int, char**) {
        seen = dos::time(nullptr);
        return 0;
    };
    run({}, take_time);
    long fixed = seen;
    run({}, take_time);
    EXPECT_EQ(seen, fixed);
    run({"--time=123456"}, take_time);
    EXPECT_EQ(seen, 123456);
    // The calendar line of a script sets the start as --time does; this run gives no --time.
    write("cal.script", "calendar 999\n");
    run({"--play=" + path("cal.script")}, take_time);
    EXPECT_EQ(seen, 999);
}

TEST_F(Run, TheComputersBlasterWinsEvenEmpty) {
    static std::string seen;
    auto take_blaster = [](int, char**) {
        const char* b = dos::getenv("BLASTER");
        seen = b ? b : "(none)";
        return 0;
    };
    const char* own = std::getenv("BLASTER");
    // Copied before the environment changes, since the text behind getenv's pointer may not
    // survive setenv or unsetenv. Afterwards own serves just to tell whether the variable was set.
    const std::string kept = own ? own : "";
    ::unsetenv("BLASTER");
    run({}, take_blaster);
    EXPECT_EQ(seen, "A220 I7 D1 H5 T6");
    ::setenv("BLASTER", "A240 I5 D3", 1);
    run({}, take_blaster);
    EXPECT_EQ(seen, "A240 I5 D3");
    ::setenv("BLASTER", "", 1);
    run({}, take_blaster);
    // An empty value counts as set: the program gets an empty string, neither the default used
    // when the variable is absent nor a null pointer, which would show as (none).
    EXPECT_EQ(seen, "");
    if (own)
        ::setenv("BLASTER", kept.c_str(), 1);
    else
        ::unsetenv("BLASTER");
}

TEST_F(Run, TwoRunsOfOneScriptCaptureTheSameBytes) {
    // A + counts frames from the line before: Right at 123, Down at 124, the second mouse move at
    // 144.
    write("demo.script",
          "0 mouse 320 200\n120 mouse 100 80 L\n+3 key Right\n+1 key Down\n+20 mouse 500 300\n"
          "200 shot a_script.png\n300 key Esc\n");
    for (const char* tag : {"a", "b"}) {
        testing::internal::CaptureStdout();
        int code = run({"--play=" + path("demo.script"), "--shot=150:" + path(std::string(tag) + "_150.png"),
                        "--shot=250:" + path(std::string(tag) + "_250.png"), "--seconds=10"},
                       demo_main);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 0);
        // Both runs write the script's own shot under one name, so the first is moved aside before
        // the second run replaces it.
        if (std::string(tag) == "a") fs::rename(path("a_script.png"), path("first_script.png"));
    }
    for (const char* shot : {"_150.png", "_250.png"}) {
        std::string a = read(path(std::string("a") + shot)), b = read(path(std::string("b") + shot));
        // Two missing files would both read as empty and compare equal; the size check rules that
        // out.
        EXPECT_GT(a.size(), 1000u);
        EXPECT_EQ(a, b) << shot;
    }
    EXPECT_EQ(read(path("first_script.png")), read(path("a_script.png")));
    EXPECT_NE(read(path("a_150.png")), read(path("a_250.png"))) << "the picture moves";
}

int show_for_a_second(int, char**) {
    dos::printf("shown\n");
    // A virtual second is about 70 frames, so the scripted shots, due by frame 20, come while the
    // program still runs.
    dos::delay(1000);
    return 0;
}

// A script someone else wrote: its captures stay in its folder (or the one
// --shots names) and never replace a file that is not a capture. A capture
// that cannot be written ends the run at once, with its own status.
TEST_F(Run, ScriptCapturesStayInTheirFolderAndReplaceOnlyCaptures) {
    fs::create_directories(dir / "s");
    fs::create_directories(dir / "outside");
    fs::create_directory_symlink(dir / "outside", dir / "s" / "link");
    write("s/keep.png", "my own picture");
    write("outside/keep.png", "my own picture");
    write("s/s.script", "1 shot a.png\n2 shot sub/b.png\n6 shot again.png\n20 shot again.png\n");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--play=" + path("s/s.script")}, show_for_a_second), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "an earlier capture is replaced";
    EXPECT_GT(read(path("s/a.png")).size(), 100u);
    EXPECT_GT(read(path("s/sub/b.png")).size(), 100u);
    EXPECT_GT(read(path("s/again.png")).size(), 100u);

    struct Refused {
        const char* line;
        const char* says;
    } refused[] = {
        {"3 shot keep.png\n", "machine: cannot write keep.png: a file that is not a capture is there\n"},
        {"4 shot link/c.png\n", "machine: cannot write link/c.png: it would leave "},
        {"5 shot link/keep.png\n", "machine: cannot write link/keep.png: it would leave "},
    };
    for (const Refused& r : refused) {
        write("s/one.script", r.line);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(run({"--play=" + path("s/one.script")}, show_for_a_second), host::exit_output_failed) << r.line;
        testing::internal::GetCapturedStdout();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind(r.says, 0), 0u) << said;
        EXPECT_EQ(said.find("shown"), std::string::npos);
    }
    EXPECT_EQ(read(path("s/keep.png")), "my own picture");
    EXPECT_EQ(read(path("outside/keep.png")), "my own picture");
    EXPECT_FALSE(fs::exists(dir / "outside" / "c.png"));

    // The folder a machine option names; the command line's own --shot
    // neither replaces a file that is not a capture.
    fs::create_directories(dir / "caps");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--play=" + path("s/s.script"), "--shots=" + path("caps")}, show_for_a_second), 0);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_GT(read(path("caps/a.png")).size(), 100u);
    EXPECT_GT(read(path("caps/sub/b.png")).size(), 100u);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--shot=9:" + path("s/keep.png")}, show_for_a_second), host::exit_output_failed);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("keep.png: a file that is not a capture"), std::string::npos);
    EXPECT_EQ(read(path("s/keep.png")), "my own picture");

    write("bad.script", "1 shot ../x.png\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--play=" + path("bad.script")}, show_for_a_second), host::exit_script_error);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("bad.script:1:"), std::string::npos);
}

int show_for_five_seconds(int, char**) {
    dos::printf("shown\n");
    dos::delay(5000);
    return 0;
}

// Someone who can write the script's folder turns its subfolder into a link
// out of it and back, again and again, while the captures are written:
// none of them ever lands outside.
TEST_F(Run, ALinkSwappedInWhileCapturesAreWrittenNeverLeadsThemOut) {
    // in memory where it can be: a capture's data goes to disk before it is in place
    const fs::path top = fs::is_directory("/dev/shm") ? "/dev/shm" / dir.filename() : dir / "race";
    fs::create_directories(top / "s" / "x");
    fs::create_directories(top / "outside");
    std::string script;
    for (int frame = 1; frame <= 300; ++frame) script += std::to_string(frame) + " shot x/a.png\n";
    std::ofstream(top / "s" / "s.script") << script;
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        const fs::path x = top / "s" / "x", kept = top / "s" / "kept";
        while (!done) {
            std::error_code ec;
            fs::rename(x, kept, ec);
            fs::create_directory_symlink(top / "outside", x, ec);
            fs::remove(x, ec);
            fs::rename(kept, x, ec);
        }
    });
    int ended_early = 0;
    for (int round = 0; round < 60; ++round) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = run({"--play=" + (top / "s" / "s.script").string()}, show_for_five_seconds);
        testing::internal::GetCapturedStdout();
        const std::string said = testing::internal::GetCapturedStderr();
        // the swapper may also take the folder away under a capture
        EXPECT_TRUE(code == 0 ||
                    (code == host::exit_output_failed && said.rfind("machine: cannot write x/a.png: ", 0) == 0))
            << code << ": " << said;
        ended_early += code != 0;
    }
    done = true;
    swapper.join();
    EXPECT_FALSE(fs::exists(top / "outside" / "a.png"));
    EXPECT_TRUE(fs::is_empty(top / "outside")) << "not even a temporary file";
    fs::remove_all(top);
    RecordProperty("runs_ended_by_the_link", ended_early);
}

// A folder was taken for an empty script; a file without line ends filled
// the memory; a FIFO without a writer waited before the clock started.
TEST_F(Run, ScriptsThatAreNoTextFilesAreErrors) {
    struct Case {
        std::string script, says;
    };
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.script");
    write("long.script", std::string(5000, '#'));
    for (const Case& c :
         {Case{dir.string(), "a folder, not an input script"},
          Case{"/dev/zero", "/dev/zero: cannot read the input script (not a regular file)"},
          Case{path("zero.script"), "zero.script: cannot read the input script (not a regular file)"},
          Case{path("fifo"), "fifo: cannot read the input script (not a regular file)"},
          Case{path("long.script"), "long.script:1: line longer than 4096 bytes"},
          Case{path("absent.script"), "absent.script: cannot read the input script (No such file or directory)"}}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(run({"--play=" + c.script}, echo_words), host::exit_script_error) << c.script;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}

int show_text(int, char**) {
    dos::printf("\xFE Caf\x82 gar\x87on\n");
    dos::delay(100);
    return 0;
}

int ramp_for_a_second(int, char**) {
    static int next = 0;
    // The static outlives the call, so it is reset for the second run to begin its ramp at the
    // bottom too.
    next = 0;
    bool open = pc::audio_open(22050, 512, [](std::int8_t* out, int n) {
        // Gives -128, -127 and so on up to 127, then starts over.
        for (int i = 0; i < n; ++i) out[i] = std::int8_t(next++ % 256 - 128);
    });
    dos::delay(1000);
    pc::audio_close();
    // A failed open becomes status 1, which is what the run with --nosound expects.
    return open ? 0 : 1;
}

TEST_F(Run, TheWavHoldsWhatThePullMadeOnTheVirtualClock) {
    EXPECT_EQ(run({"--wav=" + path("out.wav")}, ramp_for_a_second), 0);
    std::string wav = read(path("out.wav"));
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    std::size_t samples = wav.size() - 44;
    EXPECT_EQ(samples % 512, 0u);
    EXPECT_EQ(samples, 22050u / 512 * 512) << "one second, whole blocks";
    EXPECT_EQ(byte(wav[44]), 0);  // -128 as unsigned 8-bit
    EXPECT_EQ(byte(wav[44 + 200]), 200);
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(byte(wav[at])) | std::uint32_t(byte(wav[at + 1])) << 8 |
               std::uint32_t(byte(wav[at + 2])) << 16 | std::uint32_t(byte(wav[at + 3])) << 24;
    };
    EXPECT_EQ(u32(4), 36 + samples) << "the RIFF length: all that follows it";
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(24), 22050u) << "its rate";
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(u32(40), samples) << "the data length";
    EXPECT_EQ(run({"--wav=" + path("none.wav"), "--nosound"}, ramp_for_a_second), 1);
}

// The WAV and the IPX log are whole only once closed, at the end of the run:
// a close that fails there, after the opening went well, is a failed output.
TEST_F(Run, AnOutputWhoseCloseFailsEndsTheRunWithItsOwnStatus) {
    const struct Case {
        std::string file, option;
        int (*program)(int, char**);
    } cases[] = {{"out.wav", "--wav=", ramp_for_a_second}, {"ipx.log", "--ipx-log=", echo_words}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        testing::internal::CaptureStderr();
        int code;
        {
            FailingClose failing;
            code = run({c.option + path(c.file)}, c.program);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, host::exit_output_failed);
        EXPECT_NE(said.find("cannot write " + path(c.file) + ": Input/output error"), std::string::npos) << said;
        EXPECT_TRUE(fs::is_empty(dir)) << "nothing half written";
    }
}

// A requested output that cannot be written ends the run with a line that
// names it and exit_output_failed, and leaves no part of itself behind.
TEST_F(Run, ARequestedOutputThatFailsEndsTheRunWithItsOwnStatus) {
    struct Case {
        std::string option;
        rlim_t room;  // what the disk has left; 0 for no limit
        int (*program)(int, char**);
        std::string says;
    } cases[] = {
        {"--wav=" + path("out.wav"), 4000, ramp_for_a_second, "out.wav: File too large"},
        {"--wav=" + path("no/out.wav"), 0, ramp_for_a_second, "no/out.wav: No such file or directory"},
        {"--shot=5:" + path("text.png"), 300, show_text, "text.png: File too large"},
        {"--shot=5:" + path("earlier.png"), 300, show_text, "earlier.png: File too large"},
        {"--shot=5:" + path("earlier.png/text.png"), 0, show_text, "earlier.png/text.png: Not a directory"},
        {"--ipx-log=" + path("no/ipx.log"), 0, echo_words, "no/ipx.log: No such file or directory"},
    };
    testing::internal::CaptureStdout();
    ASSERT_EQ(run({"--shot=5:" + path("earlier.png")}, show_text), 0);
    testing::internal::GetCapturedStdout();
    const std::string earlier = read(path("earlier.png"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        fs::remove_all(dir / "no");
        testing::internal::CaptureStderr();
        int code;
        {
            std::optional<FileSizeLimit> limit;
            if (c.room) limit.emplace(c.room);
            code = run({c.option}, c.program);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, host::exit_output_failed);
        EXPECT_NE(said.find("cannot write " + path(c.says)), std::string::npos) << said;
        std::vector<std::string> there;
        for (const auto& e : fs::directory_iterator(dir)) there.push_back(e.path().filename());
        const std::vector<std::string> expected = {"earlier.png"};
        EXPECT_EQ(there, expected) << "nothing half written";
    }
    EXPECT_EQ(read(path("earlier.png")), earlier) << "the earlier capture whole";
    seen_words.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--record=" + path("r.script")}, echo_words), host::exit_bad_option);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("machine option --record: only in a window"),
              std::string::npos);
    EXPECT_TRUE(seen_words.empty()) << "refused before the program";
    EXPECT_FALSE(fs::exists(dir / "r.script"));
}

TEST_F(Run, TheTerminalGetsTheTextInUtf8) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"--shot=5:" + path("text.png")}, show_text), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\u25A0 Caf\u00E9 gar\u00E7on\n");
    // The log keeps the program's own bytes; the conversion applies to what the terminal gets,
    // where \x82 comes out as e acute.
    EXPECT_EQ(pc::console_log(), "\xFE Caf\x82 gar\x87on\n");
    EXPECT_GT(read(path("text.png")).size(), 100u);
}

// 0 when the full block printed in the first cell lights all its 8x16 pixels.
int show_full_block(int, char**) {
    dos::printf("\xDB");
    std::vector<byte> px;
    int w, h;
    pc::displayed(px, w, h);
    int lit = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) lit += px[y * w + x] != 0;
    return lit != 8 * 16;
}

TEST_F(Run, TheTextScreenHasTheConsoleFontOfThisComputer) {
    if (!fs::exists(host::console_font)) GTEST_SKIP() << "console font not installed";
    EXPECT_EQ(run({}, show_full_block), 0);
}

// The .. starts from C:\BIN, the folder Run::run hands to host::run, so the name leads to
// PCX\Title.PCX at the top of the drive. With --data that is pcx/title.pcx in the given folder,
// found although the case differs.
int open_picture(int, char**) { return dos::fopen("..\\PCX\\Title.PCX", "rb") ? 0 : 1; }

TEST_F(Run, TheDataOptionPutsTheDriveOnAFolder) {
    fs::create_directories(dir / "data" / "pcx");
    write("data/pcx/title.pcx", "x");
    EXPECT_EQ(run({"--data=" + path("data")}, open_picture), 0);
    fs::create_directories(dir / "empty");
    // This folder exists, so the program starts and its fopen fails; a folder that does not exist
    // ends the run before that.
    EXPECT_EQ(run({"--data=" + path("empty")}, open_picture), 1);
}

TEST_F(Run, ADataFolderThatIsNotThereStopsBeforeTheProgram) {
    seen_words.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--data=" + path("elsewhere")}, echo_words), host::exit_bad_option);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("--data: no folder '" + path("elsewhere") + "'"), std::string::npos) << err;
    EXPECT_TRUE(seen_words.empty());
}

}  // namespace
