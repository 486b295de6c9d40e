// The sound kit on the machine: BLASTER, the resource files, sounds held in
// extended memory and played through the machine's output.
#include <cstring>
#include <string>

#include "pc/regs.h"
#include "pc/smix.h"
#include "tests/pc/sound/sound_machine.h"

namespace {

class Kit : public SoundMachine {
protected:
    // The card started and mixing, as initsounds leaves it.
    void start_card() {
        ASSERT_EQ(init_xms(), 1);
        ASSERT_EQ(init_sb(0x220, 7, 1, 5), 1);
        init_mixing();
        played.clear();
    }

    // The card started with the one sound "A" of set 1 loaded.
    SOUND* card_with(const Samples& a) {
        write_set(1, {{"A", a}});
        start_card();
        SOUND* s = nullptr;
        open_sound_resource_file("..\\snd\\niveau1.snd");
        EXPECT_EQ(load_sound(&s, "A"), 1);
        close_sound_resource_file();
        return s;
    }

    // The first 'n' samples the sound plays, alone on a voice.
    Samples playback(SOUND* s, std::size_t n) {
        played.clear();
        EXPECT_EQ(start_sound(s, 7, 0), 1);
        play_for(unsigned(1 + n * 1000 / 22050) + 30);
        stop_sound(7);
        played.resize(n);
        return played;
    }
};

struct BlasterCase {
    const char* what;
    std::string value;
    int result;
    std::int16_t a, i, d, h;  // 99: left as it was
};

TEST_F(Kit, BlasterIsReadLetterByLetter) {
    const BlasterCase cases[] = {
        {"three settings", "A220 I5 D1", 1, 0x220, 5, 1, 99},
        {"lower case with H", "a220 i5 d1 h5", 1, 0x220, 5, 1, 5},
        {"a DOS box's SB16", "A220 I7 D1 H5 T6", 1, 0x220, 7, 1, 5},
        {"any order, other letters", "T6 H7 D3 P330 I10 A240", 1, 0x240, 10, 3, 7},
        {"first occurrence wins", "A240 I5 D1 A220 I7", 1, 0x240, 5, 1, 99},
        {"a letter inside a value counts", "A22D I5 D1", 1, 0x22D, 5, 0, 99},
        {"integer literals", "A0220 I010 D0x3 H07", 1, 0x220, 8, 3, 7},
        {"junk values", "AXYZ I5Q D-1", 1, 0, 5, -1, 99},
        {"a space after the letter", "A 220 I5 D1", 1, 0, 5, 1, 99},
        {"no D", "A220 I5 H5", 0, 99, 99, 99, 99},
        {"no I", "A220 D1", 0, 99, 99, 99, 99},
        {"empty", "", 0, 99, 99, 99, 99},
        {"D at the 126th character", "A220 I5" + std::string(118, ' ') + "D12", 1, 0x220, 5, 1, 99},
        {"D at the 127th character", "A220 I5" + std::string(119, ' ') + "D12", 1, 0x220, 5, 0, 99},
        {"D past 127 characters", "A220 I5" + std::string(120, ' ') + "D12", 0, 99, 99, 99, 99},
        {"long and without settings", std::string(4000, 'X'), 0, 99, 99, 99, 99},
    };
    for (const BlasterCase& c : cases) {
        pc::set_env("BLASTER", c.value);
        std::int16_t a = 99, i = 99, d = 99, h = 99;
        EXPECT_EQ(detect_settings(&a, &i, &d, &h), c.result) << c.what;
        EXPECT_EQ(a, c.a) << c.what;
        EXPECT_EQ(i, c.i) << c.what;
        EXPECT_EQ(d, c.d) << c.what;
        EXPECT_EQ(h, c.h) << c.what;
    }
}

TEST_F(Kit, MissingBlasterClearsAllFour) {
    pc::unset_env("BLASTER");
    std::int16_t a = 99, i = 99, d = 99, h = 99;
    EXPECT_EQ(detect_settings(&a, &i, &d, &h), 0);
    EXPECT_EQ(a | i | d | h, 0);
}

TEST_F(Kit, CardIsASoundBlaster16WhenTheDeviceOpens) {
    struct Case {
        bool device;
        std::int16_t dma16;
        int result, sixteen;
    } cases[] = {{true, 5, 1, 1}, {true, 3, 1, 0}, {true, 0, 1, 0}, {false, 5, 0, 0}};
    for (const Case& c : cases) {
        pc::reset();
        pc::set_sound_device_available(c.device);
        EXPECT_EQ(init_sb(0x220, 5, 1, c.dma16), c.result);
        if (!c.result) continue;
        EXPECT_EQ(dspversion, 0x0405);
        EXPECT_EQ(sixteenbit, c.sixteen) << "dma16 " << c.dma16;
        EXPECT_EQ(autoinit, 1);
    }
}

// One file with every rule of the directory in it.
TEST_F(Kit, ResourceDirectoryRules) {
    const Bytes data{1, 2, 3, 4, 9, 9, 5, 5, 7, 7, 7};
    const dword at = 2 + 16 * 9;
    // The first entry of a key decides: a later one never stands in for it.
    write("snd/rules.snd", resource_bytes(9,
                                          {
                                              {"musique", at, 4},
                                              {"MUSIQUE", at + 4, 2},
                                              {"EMPTY", at, 0},
                                              {"EMPTY", at + 6, 2},
                                              {"PAST", at + 8, 4},  // one byte past the end
                                              {"PAST", at + 6, 2},
                                              {"ABCDEFGH", at + 8, 3},
                                              {"HUGE", 0xFFFFFFF0, 0x20},
                                              {"FULL", at + 6, 2},
                                          },
                                          data));
    start_card();
    ASSERT_EQ(open_sound_resource_file("..\\SND\\RULES.SND"), 1);
    struct Case {
        const char* key;
        Samples expected;  // empty: absent
    } cases[] = {
        {"MUSIQUE", {1, 2, 3, 4}},
        {"Musique", {1, 2, 3, 4}},
        {"EMPTY", {}},
        {"PAST", {}},
        {"ABCDEFGH", {7, 7, 7}},
        {"abcdefgh", {7, 7, 7}},
        {"ABCDEFG", {}},
        {"HUGE", {}},
        {"FULL", {5, 5}},
        {"NONE", {}},
        {"", {}},
    };
    word before = free_xms_kb();
    for (const Case& c : cases) {
        SOUND* s = nullptr;
        EXPECT_EQ(load_sound(&s, c.key), c.expected.empty() ? 0 : 1) << c.key;
        if (c.expected.empty()) {
            EXPECT_EQ(s, nullptr) << c.key;
            continue;
        }
        Samples heard = playback(s, c.expected.size() + 2);
        Samples expected = c.expected;
        expected.resize(expected.size() + 2, 0);  // and then nothing
        EXPECT_EQ(heard, expected) << c.key;
        free_sound(&s);
        EXPECT_EQ(s, nullptr);
    }
    EXPECT_EQ(free_xms_kb(), before) << "every block went back";
    close_sound_resource_file();
}

TEST_F(Kit, BrokenFilesLoadNothing) {
    const Bytes one{1, 2};
    const dword at = 2 + 16;
    struct Case {
        const char* what;
        Bytes file;
        int result;
    } cases[] = {
        {"empty file", {}, 0},
        {"shorter than its count", {1}, 0},
        {"negative count", resource_bytes(-1, {{"MUSIQUE", at, 2}}, one), 0},
        {"count larger than the file", resource_bytes(1000, {{"MUSIQUE", at, 2}}, one), 1},
        {"directory cut inside an entry", Bytes{1, 0, 'M', 'U', 'S'}, 0},
        {"data starting past the end", resource_bytes(1, {{"MUSIQUE", at + 5, 1}}, one), 0},
    };
    init_xms();
    word before = free_xms_kb();
    for (const Case& c : cases) {
        write("snd/broken.snd", c.file);
        ASSERT_EQ(open_sound_resource_file("..\\snd\\broken.snd"), 1) << c.what;
        SOUND* s = nullptr;
        EXPECT_EQ(load_sound(&s, "MUSIQUE"), c.result) << c.what;
        EXPECT_EQ(s != nullptr, c.result == 1) << c.what;
        free_sound(&s);
        EXPECT_EQ(free_xms_kb(), before) << c.what;
    }
    close_sound_resource_file();
}

TEST_F(Kit, LoadingNeedsAnOpenFileAndExtendedMemory) {
    write_set(1, {{"MUSIQUE", Samples(3000, 1)}});
    init_xms();
    SOUND* s = nullptr;
    EXPECT_EQ(open_sound_resource_file("..\\snd\\niveau9.snd"), 0);
    EXPECT_EQ(load_sound(&s, "MUSIQUE"), 0);

    ASSERT_EQ(open_sound_resource_file("..\\snd\\niveau1.snd"), 1);
    REGS r{};
    SREGS sr{};
    r.h.ah = 0x09;
    r.x.dx = word(free_xms_kb() - 2);  // leaves 2 KB: the sound needs 3
    pc::xms_entry(&r, &sr);
    ASSERT_EQ(r.x.ax, 1);
    EXPECT_EQ(load_sound(&s, "MUSIQUE"), 0);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(free_xms_kb(), 2);
    close_sound_resource_file();
    EXPECT_EQ(load_sound(&s, "MUSIQUE"), 0) << "closed";
}

// Loading goes through a buffer in conventional memory; the block after it
// must come out of a load as it went in, whatever the sound's length.
TEST_F(Kit, LoadingLeavesTheNextConventionalBlockAlone) {
    init_xms();
    for (std::size_t length : {4096u, 4097u, 8192u, 4095u}) {
        write_set(1, {{"A", Samples(length, 9)}});
        auto* hole = static_cast<byte*>(dos_alloc(16 + 4096));  // where the load's buffer will go
        auto* next = static_cast<byte*>(dos_alloc(16));
        ASSERT_EQ(next, hole + 16 + 4096);
        std::memset(next, 0xAA, 16);
        dos_free(hole);
        ASSERT_EQ(open_sound_resource_file("..\\snd\\niveau1.snd"), 1);
        SOUND* s = nullptr;
        EXPECT_EQ(load_sound(&s, "A"), 1);
        close_sound_resource_file();
        EXPECT_EQ(next[0], 0xAA) << length << " samples";
        free_sound(&s);
        dos_free(next);
    }
}

TEST_F(Kit, VoicesThroughTheKit) {
    write_set(1, {{"A", Samples(40, 20)}, {"B", {20, 30}}});
    start_card();
    ASSERT_EQ(open_sound_resource_file("..\\snd\\niveau1.snd"), 1);
    SOUND *a = nullptr, *b = nullptr, *empty = nullptr;
    ASSERT_EQ(load_sound(&a, "A"), 1);
    ASSERT_EQ(load_sound(&b, "B"), 1);
    close_sound_resource_file();

    EXPECT_EQ(start_sound(empty, 0, 0), 0) << "an empty slot plays nothing";
    EXPECT_EQ(start_sound(b, 1, 1), 1);
    for (int v = 1; v < 8; ++v) EXPECT_EQ(start_sound(a, 2, 0), 1);
    EXPECT_EQ(start_sound(a, 3, 0), 0) << "all eight voices busy";
    play_for(20);
    ASSERT_GE(played.size(), 44u);
    // Seven voices of A and one of B clip at 127; B's loop goes on alone after.
    EXPECT_EQ(Samples(played.begin(), played.begin() + 2), (Samples{127, 127}));
    EXPECT_EQ(Samples(played.begin() + 40, played.begin() + 44), (Samples{20, 30, 20, 30}));
    stop_sound(1);
    EXPECT_TRUE(silent_from_now()) << "stopped by its identifier";
    free_sound(&a);
    free_sound(&b);
}

// A sound released while a voice of another identifier plays it falls
// silent instead of playing memory that is no longer its own.
TEST_F(Kit, FreedSoundStopsItsVoices) {
    SOUND* a = card_with(Samples(100, 10));
    start_sound(a, 5, 1);
    play_for(20);
    free_sound(&a);
    EXPECT_EQ(a, nullptr);
    EXPECT_TRUE(silent_from_now());
}

// Headless timing: a sound started at the start of a frame is heard within
// one mixer block of that moment in the machine's output.
TEST_F(Kit, SoundStartsWithinOneBlockOfItsFrame) {
    SOUND* a = card_with(Samples(64, 50));
    const std::uint64_t opened = pc::clock_dots();
    played.clear();
    for (int frame : {3, 10, 11, 37, 70}) {
        while (pc::frame_count() < std::uint64_t(frame)) pc::wait_next_frame();
        std::size_t due = std::size_t((pc::clock_dots() - opened) * 22050 / pc::dot_hz);
        std::size_t from = played.size();
        start_sound(a, 0, 0);
        pc::wait_next_frame();
        pc::wait_next_frame();
        std::size_t heard = from;
        while (heard < played.size() && played[heard] == 0) ++heard;
        ASSERT_LT(heard, played.size()) << "frame " << frame;
        EXPECT_LE(heard, due + 256) << "late in frame " << frame;
        EXPECT_GE(heard + 256, due) << "early in frame " << frame;
    }
    free_sound(&a);
}

// Between frames too: every block that was due when the program starts or
// stops a sound is mixed as it was, and the change is heard from the very
// next block on.
TEST_F(Kit, ASoundCallBetweenFramesTakesEffectAtTheNextBlock) {
    SOUND* a = card_with(Samples(2000, 50));
    const std::uint64_t opened = pc::clock_dots();
    auto next_block = [&] {
        std::uint64_t samples = (pc::clock_dots() - opened) * 22050 / pc::dot_hz;
        return std::size_t(samples / 256 * 256);
    };
    played.clear();
    for (unsigned ms : {12u, 17u, 29u, 40u}) {  // each longer than a block
        play_for(ms);
        std::size_t start = next_block();
        start_sound(a, 0, 0);
        play_for(ms);
        std::size_t stop = next_block();
        stop_sound(0);
        play_for(40);
        ASSERT_GE(played.size(), stop + 256) << ms;
        EXPECT_EQ(played[start - 1], 0) << "before the start, after " << ms << " ms";
        EXPECT_EQ(played[start], 50) << "the start, after " << ms << " ms";
        EXPECT_EQ(played[stop - 1], 50) << "before the stop, after " << ms << " ms";
        EXPECT_EQ(played[stop], 0) << "the stop, after " << ms << " ms";
    }
    free_sound(&a);
}

TEST_F(Kit, ExtendedMemoryDriver) {
    EXPECT_EQ(getfreexms(), 0) << "not yet found";
    EXPECT_EQ(init_xms(), 1);
    EXPECT_EQ(getfreexms(), 15360);
}

}  // namespace
