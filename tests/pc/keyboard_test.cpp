/*
 * Pushes keys into the emulated machine and reads them back through the DOS calls, checking the
 * BIOS ring in between. Head (0x1A) and tail (0x1C) are offsets in segment 0x40, and equal values
 * mean empty. The fixture resets the machine before each test, so both start at 0x1E.
 */
#include "machine_fixture.h"
#include "pc/dos.h"

namespace {

using Keyboard = Machine;

word bda(word off) {
    const byte* p = MK_FP(0x40, off);
    return word(p[0] | p[1] << 8);
}

TEST_F(Keyboard, KeysGoToTheTypeAheadBufferAtTheTail) {
    EXPECT_EQ(bda(0x1A), 0x1E);
    EXPECT_EQ(bda(0x1C), 0x1E);
    pc::key_push('a', 0x1E);
    EXPECT_EQ(bda(0x1A), 0x1E);
    EXPECT_EQ(bda(0x1C), 0x20);
    // Scan code in the high byte, character in the low: 0x1E << 8 | 0x61.
    EXPECT_EQ(bda(0x1E), 0x1E61);
    EXPECT_TRUE(dos::kbhit());
    EXPECT_EQ(dos::getch(), 'a');
    EXPECT_EQ(bda(0x1A), 0x20);
    EXPECT_FALSE(dos::kbhit());
}

TEST_F(Keyboard, TheBufferKeepsFifteenAndDropsTheRest) {
    for (int i = 0; i < 20; ++i) pc::key_push(byte('A' + i), 0);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(dos::getch(), 'A' + i);
    EXPECT_FALSE(dos::kbhit());
    // the ring wraps at its end
    for (int i = 0; i < 10; ++i) pc::key_push(byte('0' + i), 0);
    // Fifteen two-byte entries left both pointers at 0x3C, the last slot, so the second of these
    // keys already lands at 0x1E.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(dos::getch(), '0' + i);
}

TEST_F(Keyboard, TailIntoHeadEmptiesTheBuffer) {
    pc::key_push('x', 0x2D);
    pc::key_push('y', 0x15);
    byte* p = MK_FP(0x40, 0);
    p[0x1A] = p[0x1C];
    p[0x1B] = p[0x1D];
    EXPECT_FALSE(dos::kbhit());
}

TEST_F(Keyboard, AnExtendedKeyGivesZeroThenItsScanCode) {
    pc::key_push(0x00, 0x48);  // up arrow
    // A 0xE0 character byte must also read as 0, not as 0xE0.
    pc::key_push(0xE0, 0x50);  // grey down arrow
    pc::key_push(27, 0x01);
    EXPECT_EQ(dos::getch(), 0);
    EXPECT_TRUE(dos::kbhit()) << "the scan code still waits";
    EXPECT_EQ(dos::getch(), 0x48);
    EXPECT_EQ(dos::getch(), 0);
    EXPECT_EQ(dos::getch(), 0x50);
    EXPECT_EQ(dos::getch(), 27);
}

TEST_F(Keyboard, PollingAnEmptyBufferLetsFramesPass) {
    EXPECT_FALSE(dos::kbhit());
    EXPECT_EQ(pc::frame_count(), 0u) << "a single look costs nothing";
    for (int i = 0; i < 10; ++i) dos::kbhit();
    EXPECT_EQ(pc::frame_count(), 10u);
}

TEST_F(Keyboard, AMaskedKeyboardInterruptLosesKeys) {
    // Bit 1 masks IRQ 1; a key pushed meanwhile is not delivered after unmasking.
    outp(0x21, inp(0x21) | 0x02);
    pc::key_push('q', 0x10);
    outp(0x21, inp(0x21) & ~0x02);
    EXPECT_FALSE(dos::kbhit());
}

}  // namespace
