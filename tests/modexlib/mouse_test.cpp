/*
 * Drives the mouse routines through the driver and checks what they report and draw. Positions and
 * buttons go in with mouse_set; remouse turns them into picture coordinates and a button value,
 * and draws the cursor into vpage. The global last carries button state from call to call.
 */
#include <cstdio>
#include <string>

#include "modex_test.h"
#include "pc/ports.h"
#include "pc/regs.h"

namespace {

class Mouse : public Modex {
protected:
    void SetUp() override {
        // The base set-up resets the machine, so the pointer limits have to follow it.
        Modex::SetUp();
        last = 0;
        msbornes(0, 0, 639, 399);
    }
};

}  // namespace

TEST_F(Mouse, InitMouseReportsWhatTheDriverSays) {
    REGS r{};
    r.x.ax = 0x24;
    int86(0x33, &r, &r);
    const int irq = r.h.cl, major = r.h.bh, minor = r.h.bl;
    // Cleared registers select function 0, the driver reset, which returns the button count in BX.
    r = REGS{};
    int86(0x33, &r, &r);
    const int buttons = r.x.bx;

    const std::string before = pc::console_log();
    EXPECT_EQ(init_mouse(), buttons);
    char expected[200];
    std::snprintf(expected, sizeof expected,
                  "\xFE Initialising mouse ...\n  %d boutons mouse detected %s with driver version %d.%d\n", buttons,
                  irq ? ("on IRQ " + std::to_string(irq)).c_str() : "on port PS/2", major, minor);
    EXPECT_EQ(pc::console_log().substr(before.size()), expected);
}

TEST_F(Mouse, MsbornesCentresThePointerAndRemouseHalvesThePosition) {
    word x = 1, y = 1;
    remouse(&x, &y, 0);
    // The middle of 0 to 639 is 319 and of 0 to 399 is 199; halving drops the remainder.
    EXPECT_EQ(x, 159);
    EXPECT_EQ(y, 99);
    struct Case {
        int mx, my;
        word x, y;
    };
    for (const Case& c : {Case{639, 399, 319, 199}, Case{1, 1, 0, 0}, Case{0, 0, 0, 0}, Case{321, 200, 160, 100}}) {
        pc::mouse_set(c.mx, c.my, 0);
        remouse(&x, &y, 0);
        EXPECT_EQ(x, c.x) << c.mx;
        EXPECT_EQ(y, c.y) << c.my;
    }
}

TEST_F(Mouse, RemouseTurnsAHeldLeftButtonIntoOneShotUnlessRepeating) {
    struct Case {
        const char* name;
        word m;
        std::vector<int> buttons, results;
    };
    // Without repeat, left alone gives 0 if the reading before it was also left alone. The raw
    // reading counts, not the result: 1, 1, 1 gives 1, 0, 0.
    const Case cases[] = {
        {"left held, released, pressed", 0, {1, 1, 1, 0, 1}, {1, 0, 0, 0, 1}},
        {"right joins and leaves", 0, {1, 1, 3, 1}, {1, 0, 3, 1}},
        {"repeat fire", 1, {1, 1, 1}, {1, 1, 1}},
        {"right alone", 0, {2, 2, 2}, {2, 2, 2}},
        {"right alone, repeat", 1, {2, 2, 2}, {2, 2, 2}},
        {"middle then left", 0, {4, 1, 1}, {4, 1, 0}},
    };
    for (const Case& c : cases) {
        last = 0;
        std::vector<int> results;
        word x, y;
        for (int b : c.buttons) {
            pc::mouse_set(320, 200, b);
            results.push_back(remouse(&x, &y, c.m));
        }
        EXPECT_EQ(results, c.results) << c.name;
    }
}

TEST_F(Mouse, CursorAtTheCornerIsClippedToItsLowerRightPart) {
    for (int r = 0; r < 32; ++r) {
        for (int c = 0; c < 32; ++c) {
            vscreen[320 * r + 64 + c] = byte(1 + c + 32 * r % 200);
        }
    }
    getsprite(64, 32, 32, &mouscur[3]);
    // With the pointer at (0, 0) the cursor starts at (-15, -11), so 17 columns and 21 rows of it
    // stay on screen.
    changecur(3, -15, -11);
    pc::mouse_set(0, 0, 0);
    vpage = 16000;
    word x, y;
    remouse(&x, &y, 0);
    EXPECT_EQ(pixel(16000, 0, 0), vscreen[320 * 11 + 64 + 15]);
    EXPECT_EQ(pixel(16000, 16, 20), vscreen[320 * 31 + 64 + 31]);
    EXPECT_EQ(pixel(16000, 17, 0), 0);
    EXPECT_EQ(pixel(16000, 0, 21), 0);
    EXPECT_EQ(pixel(0, 0, 0), 0);  // only vpage is drawn into
    freesprite(&mouscur[3]);
    mouscur[3] = spritetyp{};
}

TEST_F(Mouse, KeyboardLineIsMaskedAndUnmaskedAlone) {
    // Bit 1 of the interrupt mask is the keyboard line: 0xB8 | 0x02 is 0xBA.
    outp(0x21, 0xB8);
    keyb_off();
    EXPECT_EQ(inp(0x21), 0xBA);
    keyb_on();
    EXPECT_EQ(inp(0x21), 0xB8);
}
