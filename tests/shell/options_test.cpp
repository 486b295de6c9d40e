// The options record: the palette, the button masks, the configuration file.
#include "shell/options.h"

#include <array>
#include <cstring>

#include "modexlib/modexlib.h"
#include "shell_fixture.h"

namespace {

// Both button masks start at 0, so other values found there later come from setoptions, a load or
// the test itself.
options defaults() { return options{48, 72, 5000, 0, 0, 0, 0, 0, {0, 0}}; }

std::array<byte, 768> palette_now() {
    std::array<byte, 768> p;
    getpal(p.data());
    return p;
}

// The sum is held to 0..63 before it is inverted: 60 + 5 stops at 63 and inverts to 0, and 0 - 5
// stops at 0 and inverts to 63. Inverting first would give 8 and 58.
TEST_F(Shell, BrightnessThenInversionOnEveryComponent) {
    struct Case {
        byte component;
        std::int16_t brightness;
        byte invcol;
        byte expected;
    } cases[] = {
        {60, 5, 0, 63}, {3, -5, 0, 0},  {60, 5, 1, 0},   {30, 0, 0, 30},
        {30, 0, 1, 33}, {0, -5, 1, 63}, {10, 20, 0, 30}, {63, -100, 0, 0},
    };
    for (const Case& c : cases) {
        std::array<byte, 768> pal;
        pal.fill(c.component);
        setpal(pal.data());
        options o = defaults();
        o.brightness = c.brightness;
        o.invcol = c.invcol;
        setoptions(&o);
        std::array<byte, 768> expected;
        expected.fill(c.expected);
        EXPECT_EQ(palette_now(), expected)
            << int(c.component) << " with " << c.brightness << (c.invcol ? ", inverted" : "");
    }
}

TEST_F(Shell, EachComponentIsAdjustedOnItsOwn) {
    std::array<byte, 768> pal, expected;
    for (int i = 0; i < 768; ++i) {
        // Neighbouring components differ, so a value taken from the one beside it shows. Component
        // 70 holds 6, becomes 11 and inverts to 52.
        pal[i] = byte(i % 64);
        expected[i] = byte(63 - std::min(i % 64 + 5, 63));
    }
    setpal(pal.data());
    options o = defaults();
    o.brightness = 5;
    o.invcol = 1;
    setoptions(&o);
    EXPECT_EQ(palette_now(), expected);
}

TEST_F(Shell, LeftyChoosesTheButtons) {
    // The 7 checks that lefty counts as set for a value other than 1.
    struct Case {
        byte lefty, fire, quit;
    } cases[] = {{0, 1, 2}, {1, 2, 1}, {7, 2, 1}};
    for (const Case& c : cases) {
        options o = defaults();
        o.lefty = c.lefty;
        setoptions(&o);
        EXPECT_EQ(o.bout[0], c.fire) << "lefty " << int(c.lefty);
        EXPECT_EQ(o.bout[1], c.quit) << "lefty " << int(c.lefty);
    }
}

TEST_F(Shell, ConfigurationFileHoldsTheFourteenBytes) {
    options o = defaults();
    o.brightness = -5;
    o.fps = 1;
    // saveoptions is called here without setoptions, so the masks are filled in by hand.
    o.bout[0] = 2;
    o.bout[1] = 1;
    ASSERT_EQ(saveoptions(&o), 1);
    std::ifstream f(data / "bin" / "brumelt.cfg", std::ios::binary);
    Bytes file((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Words are stored low byte first: 5000 is 0x1388, giving 88 13, and -5 is 0xFFFB, giving FB
    // FF. Four single bytes follow, fps the last of them, then the two masks.
    EXPECT_EQ(file, (Bytes{48, 0, 72, 0, 0x88, 0x13, 0xFB, 0xFF, 0, 0, 0, 1, 2, 1}));

    options back{};
    EXPECT_EQ(loadoptions(&back), 1);
    EXPECT_EQ(std::memcmp(&back, &o, sizeof o), 0);
}

TEST_F(Shell, ShortOrMissingConfigurationFileLoadsNothing) {
    options o = defaults();
    EXPECT_EQ(loadoptions(&o), 0) << "missing";
    // One byte short; a partial copy would turn sens_x into 0xAAAA.
    write("bin/BRUMELT.CFG", Bytes(13, 0xAA));
    EXPECT_EQ(loadoptions(&o), 0) << "13 bytes";
    EXPECT_EQ(o.sens_x, 48) << "the record stays as it was";
    write("bin/BRUMELT.CFG", Bytes(15, 0x01));
    EXPECT_EQ(loadoptions(&o), 1) << "15 bytes: the first 14";
    EXPECT_EQ(o.sens_x, 0x0101);
}

TEST_F(Shell, InitoptionsReportsTheLoad) {
    options o = defaults();
    initoptions(&o);
    EXPECT_EQ(console(), "\xFE Loading options error!\n");
    saveoptions(&o);
    // Empties the console, so the next comparison sees the second message alone; the saved file
    // stays.
    pc::reset();
    initoptions(&o);
    EXPECT_EQ(console(), "\xFE Loading options ok!\n");
}

TEST_F(Shell, SaveFailsWhenTheFileCannotBeMade) {
    // A folder already has the file's name, so it cannot be opened for writing.
    std::filesystem::create_directories(data / "bin" / "brumelt.cfg");
    options o = defaults();
    EXPECT_EQ(saveoptions(&o), 0);
}

}  // namespace
