/*
 * Feeds positions and buttons in with pc::mouse_set and reads them back as a DOS program does,
 * through interrupt 0x33. The driver keeps state between calls: ranges, button changes not yet
 * reported and click counters. Reading can alter that state, so the order and number of calls
 * matter in the click tests.
 */
#include "machine_fixture.h"

namespace {

using Mouse = Machine;

// One driver call: the function number goes in AX, and the returned registers carry the results.
REGS call(word ax, word bx = 0, word cx = 0, word dx = 0) {
    REGS r{};
    r.x.ax = ax;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    int86(0x33, &r, &r);
    return r;
}

TEST_F(Mouse, ResetReportsADriverAndItsButtons) {
    REGS r = call(0x00);
    EXPECT_EQ(r.x.ax, 0xFFFF);
    EXPECT_EQ(r.x.bx, 3);
    r = call(0x24);
    EXPECT_EQ(r.h.bh, 8);
    EXPECT_EQ(r.h.bl, 0);
    EXPECT_EQ(r.h.cl, 0) << "a PS/2 mouse has no interrupt line";
}

TEST_F(Mouse, RangesClampThePositionAndSetPositionCentres) {
    call(0x00);
    call(0x07, 0, 0, 639);
    call(0x08, 0, 0, 399);
    // The centre rounds down: 639 >> 1 is 319 and 399 >> 1 is 199.
    call(0x04, 0, (0 + 639) >> 1, (0 + 399) >> 1);
    REGS r = call(0x03);
    EXPECT_EQ(r.x.cx, 319);
    EXPECT_EQ(r.x.dx, 199);
    struct Case {
        int x, y, ex, ey;
    };
    for (Case c : {Case{639, 399, 639, 399}, Case{1, 1, 1, 1}, Case{700, -5, 639, 0}, Case{-1, 500, 0, 399}}) {
        pc::mouse_set(c.x, c.y, 0);
        r = call(0x03);
        EXPECT_EQ(r.x.cx, c.ex) << c.x;
        EXPECT_EQ(r.x.dx, c.ey) << c.y;
    }
}

TEST_F(Mouse, RangeLimitsComeInEitherOrder) {
    // CX holds the larger limit here, yet the range must still be 100 to 600.
    call(0x07, 0, 600, 100);
    pc::mouse_set(0, 0, 0);
    EXPECT_EQ(call(0x03).x.cx, 100);
    pc::mouse_set(1000, 0, 0);
    EXPECT_EQ(call(0x03).x.cx, 600);
}

TEST_F(Mouse, ButtonsAreBitsLeftRightMiddle) {
    for (int b : {0, 1, 2, 3, 4, 7}) {
        pc::mouse_set(10, 10, b);
        EXPECT_EQ(call(0x03).x.bx, b);
    }
}

TEST_F(Mouse, PowerOnIsTheCornerWithoutButtons) {
    REGS r = call(0x03);
    EXPECT_EQ(r.x.bx, 0);
    EXPECT_EQ(r.x.cx, 0);
    EXPECT_EQ(r.x.dx, 0);
}

// A tap between two reads: pressed once, then released.
TEST_F(Mouse, AClickBetweenTwoReadsIsReadPressedOnceThenReleased) {
    call(0x00);
    pc::mouse_set(100, 50, 1);
    pc::mouse_set(100, 50, 0);
    // The button is already up, but the unseen press is reported first; otherwise a program
    // polling slowly would miss the click.
    EXPECT_EQ(call(0x03).x.bx, 1);
    EXPECT_EQ(call(0x03).x.bx, 0);
    EXPECT_EQ(call(0x03).x.bx, 0);
    // both buttons tapped, the right one still held
    pc::mouse_set(100, 50, 3);
    pc::mouse_set(100, 50, 2);
    // The left tap shows once beside the held right button (1 | 2 = 3), then only the right
    // remains.
    EXPECT_EQ(call(0x03).x.bx, 3);
    EXPECT_EQ(call(0x03).x.bx, 2);
}

TEST_F(Mouse, AHeldPressReadsHeldAndAQuickReleaseAndPressReadsReleasedOnce) {
    call(0x00);
    pc::mouse_set(10, 10, 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(call(0x03).x.bx, 1) << i;
    pc::mouse_set(10, 10, 0);
    pc::mouse_set(10, 10, 1);
    // The last read said pressed, so the release in between must show before the new press does.
    EXPECT_EQ(call(0x03).x.bx, 0);
    EXPECT_EQ(call(0x03).x.bx, 1);
    pc::mouse_set(10, 10, 0);
    EXPECT_EQ(call(0x03).x.bx, 0);
}

TEST_F(Mouse, PressAndReleaseCountersCountEveryClickWithItsPlace) {
    call(0x00);
    pc::mouse_set(10, 20, 1);
    pc::mouse_set(10, 20, 0);
    pc::mouse_set(30, 40, 1);
    pc::mouse_set(30, 40, 0);
    pc::mouse_set(50, 60, 2);
    // BX selects the button, 0 for left. AX returns the buttons down now, BX the presses since the
    // last such call, CX and DX the place of the latest press, here the second click at (30, 40).
    REGS r = call(0x05, 0);
    EXPECT_EQ(r.x.ax, 2) << "the right button is down now";
    EXPECT_EQ(r.x.bx, 2);
    EXPECT_EQ(r.x.cx, 30);
    EXPECT_EQ(r.x.dx, 40);
    EXPECT_EQ(call(0x05, 0).x.bx, 0) << "the count clears when read";
    // Each button has its own count, so reading the left one twice leaves the right one's press.
    EXPECT_EQ(call(0x05, 1).x.bx, 1);
    EXPECT_EQ(call(0x06, 0).x.bx, 2);
    // The right button is still held, so it has no release to count.
    EXPECT_EQ(call(0x06, 1).x.bx, 0);
}

}  // namespace
