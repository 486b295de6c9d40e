#include <gtest/gtest.h>

#include <sstream>

#include "host/script.h"
#include "pc/machine/machine.h"

namespace {

using host::ScriptEvent;

host::Script parse(const std::string& text) {
    std::istringstream in(text);
    return host::parse_script(in, "test.script");
}

TEST(Script, EventsAtFramesAndTimes) {
    // A moment is a frame number, + for frames after the line before, or a time in s or ms. 10 and
    // then +5 give 15. Times round up to a whole frame: 0.25 s * 70.086 is 17.5, so 18, and 1 s is
    // 70.086, so 71.
    auto s = parse(
        "# a comment\n"
        "calendar 771854400\n"
        "\n"
        "10 mouse 320 200 L\n"
        "+5 key Esc\n"
        "1s key a\n"
        "250ms mouse 0 399 LRM\n"
        "12 text Hi 1\n"
        "20 key 0x00:0x48\n"
        "20 shot out/pic.png\n"
        "5 mouse 1 2\n");
    EXPECT_EQ(*s.calendar, 771854400);
    // Eight lines make 11 events, because text turns into one key event per character: H, i, space
    // and 1, all in frame 12.
    ASSERT_EQ(s.events.size(), 11u);
    // in frame order, stable within a frame
    std::vector<std::uint64_t> frames;
    for (auto& e : s.events) frames.push_back(e.frame);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{5, 10, 12, 12, 12, 12, 15, 18, 20, 20, 71}));
    EXPECT_EQ(s.events[0].buttons, 0);
    // L is the lowest bit; the line with LRM sets all three bits, which gives 7.
    EXPECT_EQ(s.events[1].buttons, 1);
    EXPECT_EQ(s.events[2].code, (host::KeyCode{'H', 0x23}));
    EXPECT_EQ(s.events[4].code, (host::KeyCode{' ', 0x39}));
    EXPECT_EQ(s.events[5].code, (host::KeyCode{'1', 0x02}));
    EXPECT_EQ(s.events[6].code, (host::KeyCode{27, 0x01}));
    EXPECT_EQ(s.events[7].buttons, 7) << "250 ms is frame 18 at 70.086 Hz";
    EXPECT_EQ(s.events[8].code, (host::KeyCode{0, 0x48}));
    EXPECT_EQ(s.events[9].file, "out/pic.png");
    EXPECT_EQ(s.events[10].code, (host::KeyCode{'a', 0x1E})) << "1 s is frame 71";
}

TEST(Script, ErrorsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    for (Case c :
         {Case{"1 mouse 1\n", 1, "mouse X Y"}, Case{"# ok\n\nsoon key a\n", 3, "soon"},
          Case{"1 key Escape\n", 1, "Escape"}, Case{"1 mouse 1 2 X\n", 1, "buttons"}, Case{"1 jump\n", 1, "jump"},
          Case{"1 key 0x100:0x01\n", 1, "0x100"}, Case{"1 key a\ncalendar 5\n", 2, "calendar"}, Case{"7\n", 1, "event"},
          Case{"1 text\n", 1, "text"}}) {
        try {
            parse(c.text);
            ADD_FAILURE() << c.text << " accepted";
        } catch (const host::ScriptError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("test.script:" + std::to_string(c.line) + ":"), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

// Figures a script gives are bounded before any arithmetic: a time past the
// limit reached an undefined float-to-integer conversion, a frame sum wrapped.
TEST(Script, MomentsAndFiguresOutsideTheirRangeAreErrors) {
    struct Case {
        std::string text;
        bool accepted;
    };
    // clang-format off
    const Case cases[] = {
        {"2e10s key a\n", false},         {"infs key a\n", false},       {"nans key a\n", false},
        {"-1s key a\n", false},           {"1e300ms key a\n", false},    {"1000000s key a\n", true},
        {"1000001s key a\n", false},      {"999999999ms key a\n", true}, {"1000000001ms key a\n", false},
        {"70086303 key a\n", true},       {"70086304 key a\n", false},   {"18446744073709551615 key a\n", false},
        {"70086300 key a\n+3 key b\n", true},
        {"70086300 key a\n+4 key b\n", false},
        {"5 key a\n+18446744073709551615 key b\n", false},
        {"1 mouse 32767 -32768\n", true}, {"1 mouse 32768 0\n", false}, {"1 mouse 0 -32769\n", false},
        {"calendar 2147483647\n", true},   {"calendar 2147483648\n", false},
        {"calendar -1\n", false},          {"calendar 9223372036854775807\n", false},
        {"calendar 0\n", true},
        {"1 mouse -32768 32767\n", true}, {"1 mouse -32769 0\n", false}, {"1 mouse 0 32768\n", false},
        {"0 key a\n", true},              {"0s key a\n", true},         {"0ms key a\n", true},
        {"1 key 0xFF:0xFF\n", true},      {"1 key 0x100:1\n", false},   {"1 key 1:0x100\n", false},
        {"1 key 255:255\n", true},        {"1 key 256:1\n", false},     {"1 key 1:256\n", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        bool accepted = true;
        try {
            parse(c.text);
        } catch (const host::ScriptError& e) {
            accepted = false;
            EXPECT_NE(std::string(e.what()).find("test.script:"), std::string::npos) << e.what();
        }
        EXPECT_EQ(accepted, c.accepted) << c.text;
    }
}

// The events a script may hold, counted across lines: the last one allowed
// and the one after it.
TEST(Script, EventsHaveACountLimit) {
    const std::size_t per_line = 4000;
    static_assert(host::max_events % 4000 == 0);
    std::string text;
    for (std::size_t i = 0; i < host::max_events / per_line; ++i) text += "1 text " + std::string(per_line, 'a') + "\n";
    EXPECT_EQ(parse(text).events.size(), host::max_events);
    try {
        parse(text + "2 key b\n");
        ADD_FAILURE() << "one event more accepted";
    } catch (const host::ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("more than 1000000 events"), std::string::npos) << e.what();
    }
}

// A time names the first frame that starts at or after it: a frame's own
// start names it, a nanosecond later the next one.
TEST(Script, ATimeIsTheFirstFrameStartingAtOrAfterIt) {
    for (std::uint64_t frame : {1ull, 2ull, 3ull, 70ull, 71ull, 1000ull, 123457ull}) {
        const std::uint64_t start = pc::dots_to_ns(frame * pc::dots_per_frame);
        const std::uint64_t ns_before = pc::dots_to_ns(frame * pc::dots_per_frame - 1);
        SCOPED_TRACE(frame);
        EXPECT_EQ(host::frame_at(start), frame);
        EXPECT_EQ(host::frame_at(start - 1), frame) << "just before its start";
        EXPECT_EQ(host::frame_at(ns_before + 1), frame) << "after the dot before it";
        EXPECT_EQ(host::frame_at(start + 1), frame + 1) << "just after its start";
    }
    EXPECT_EQ(host::frame_at(0), 0u);
}

// A file without line ends (/dev/zero) grew the memory without bound.
TEST(Script, LinesHaveALengthLimit) {
    // The opening words take 7 characters, so this line is exactly as long as the limit allows.
    const std::string longest = "1 text " + std::string(host::max_line_bytes - 7, 'a');
    // The line end does not count towards the length. With a limit of 4096 the text gives 4089 key
    // events and the last line one more, read although nothing ends it.
    EXPECT_EQ(parse(longest + "\n2 key b").events.size(), host::max_line_bytes - 7 + 1);
    for (const std::string& text : {"1 key a\n" + longest + "a\n", "1 key a\n" + std::string(1 << 20, '\0')}) {
        try {
            parse(text);
            ADD_FAILURE() << "a line of " << text.size() - 8 << " bytes accepted";
        } catch (const host::ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("test.script:2: line longer than 4096 bytes"), std::string::npos)
                << e.what();
        }
    }
}

// A script handed to a player writes its captures inside its own folder.
TEST(Script, ShotsNameAFileInsideTheCaptureFolder) {
    EXPECT_EQ(parse("1 shot a/b/c.png\n2 shot d.png\n").events[0].file, "a/b/c.png");
    // The third path begins inside the folder and climbs out midway, so looking at how a path
    // starts is not enough.
    for (const char* text : {"1 shot /etc/passwd\n", "1 shot ../x.png\n", "1 shot a/../../x.png\n"}) {
        try {
            parse(text);
            ADD_FAILURE() << text << " accepted";
        } catch (const host::ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("inside the capture folder"), std::string::npos) << e.what();
        }
    }
}

TEST(Script, RecordedEventsReadBackTheSame) {
    std::vector<ScriptEvent> events(4);
    events[0].kind = ScriptEvent::mouse, events[0].frame = 3, events[0].x = 5, events[0].y = 6, events[0].buttons = 3;
    events[1].kind = ScriptEvent::key, events[1].frame = 4, events[1].code = {'q', 0x10};
    // Here the scan code is zero and in the next event the character is; both halves must survive
    // the trip through text.
    events[2].kind = ScriptEvent::key, events[2].frame = 4, events[2].code = {0x82, 0x00};  // typed e acute
    events[3].kind = ScriptEvent::key, events[3].frame = 9, events[3].code = {0, 0x50};
    std::string text;
    // format_event ends its text without a line break, so the parser's is added here.
    for (auto& e : events) text += host::format_event(e) + "\n";
    auto back = parse(text).events;
    ASSERT_EQ(back.size(), events.size()) << text;
    // Events 1 and 2 share frame 4, so comparing by index also relies on the parser keeping the
    // order within a frame.
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(back[i].frame, events[i].frame);
        EXPECT_EQ(back[i].kind, events[i].kind);
        EXPECT_EQ(back[i].code, events[i].code) << text;
        EXPECT_EQ(back[i].buttons, events[i].buttons);
    }
}

TEST(Keys, NamesAndCharactersGiveBiosCodes) {
    struct Case {
        const char* name;
        host::KeyCode code;
    };
    // The scan code names the key and the character carries the shift: 'A' has 0x1E, the same as
    // 'a'. Names match in either case, as esc shows.
    for (Case c : {Case{"Enter", {13, 0x1C}}, Case{"esc", {27, 0x01}}, Case{"F1", {0, 0x3B}}, Case{"Left", {0, 0x4B}},
                   Case{"A", {'A', 0x1E}}, Case{"?", {'?', 0x35}}, Case{"Backspace", {8, 0x0E}}}) {
        auto k = host::key_by_name(c.name);
        ASSERT_TRUE(k) << c.name;
        EXPECT_EQ(*k, c.code) << c.name;
    }
    // A longer spelling of a known name, here Esc, is not accepted.
    EXPECT_FALSE(host::key_by_name("Escape"));
    EXPECT_EQ(host::key_name({0, 0x4D}), "Right");
    EXPECT_EQ(host::key_name({'%', 0x06}), "%");
}

}  // namespace
