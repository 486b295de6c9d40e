/*
 * Checks the drawing and page routines of the unchained 320 by 200 mode by the registers and plane
 * contents they leave. Tests start from the Modex fixture with cleared planes and vpage at 0, call
 * a routine and read back through pixel, video_memory or reg. Write mode and start address are
 * shared card state, so several tests also check how a routine leaves them.
 */
#include <set>
#include <utility>

#include "modex_test.h"
#include "pc/ports.h"
#include "pc/vmem.h"

namespace {

byte reg(word index_port, byte index) {
    outp(index_port, index);
    return inp(word(index_port + 1));
}

// Two CRTC registers share the address, high byte first: 16000 is 0x3E80, read as 0x3E and 0x80.
word start_address() { return word(reg(0x3D4, 0x0C) << 8 | reg(0x3D4, 0x0D)); }

// Register 5 keeps the write mode in its low two bits, 0x40 being the 256-colour bit; 0 in
// register 3 means replace, unrotated.
void expect_write_mode_0_replace() {
    EXPECT_EQ(reg(0x3CE, 0x05), 0x40);
    EXPECT_EQ(reg(0x3CE, 0x03), 0x00);
}

void fill_vscreen_with_pattern() {
    for (int i = 0; i < 64000; ++i) {
        // Neighbours differ by 7, so mixed-up planes show; the byte wraps, and pixel (5, 3) is 965
        // * 7 + 3 = 6758, stored as 102.
        vscreen[i] = byte(i * 7 + i / 320);
    }
}

}  // namespace

TEST_F(Modex, InitClearsEveryPlaneShowsPageZeroAndKeepsVpage) {
    for (int p = 0; p < 4; ++p) {
        std::fill_n(pc::plane(p), 65536, byte(0x5A));
    }
    // Start address and vpage both leave 0 first, so the test can tell that the mode set resets
    // only the former.
    setstart(16000);
    vpage = 16000;
    init_modex();
    EXPECT_TRUE(same_memory(video_memory(), memory(4 * 65536, 0)));
    EXPECT_EQ(start_address(), 0);
    EXPECT_EQ(vpage, 16000);
    EXPECT_EQ(reg(0x3C4, 0x04) & 0x0C, 0x04);  // chain 4 off, odd/even off
    EXPECT_EQ(reg(0x3D4, 0x14) & 0x40, 0);
    EXPECT_EQ(reg(0x3D4, 0x17) & 0x40, 0x40);
    expect_write_mode_0_replace();
}

TEST_F(Modex, SwitchpShowsVpageAndFlipsBySignedComparison) {
    struct Case {
        word before, shown, after;
    };
    // 48000 is -17536 as a signed word and so counts as low, giving 16000; an unsigned comparison
    // would treat it like 16080 and give 0.
    const Case cases[] = {
        {0, 0, 16000},         {16000, 16000, 0}, {16080, 16080, 0},  // page 1 shaken by a row
        {160, 160, 16000},                                            // page 0 shaken by two rows
        {48000, 48000, 16000},                                        // negative as a signed word
    };
    for (const Case& c : cases) {
        vpage = c.before;
        switchp();
        EXPECT_EQ(start_address(), c.shown) << c.before;
        EXPECT_EQ(vpage, c.after) << c.before;
        EXPECT_EQ(vp(), std::int16_t(c.after));
    }
}

TEST_F(Modex, PictureStoredInPageThreeAndCopiedToPageZeroShowsUnchanged) {
    fill_vscreen_with_pattern();
    p13_2_modex(page[3], 16000);
    copyscreen(page[3], page[0]);
    setstart(page[0]);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            ASSERT_EQ(pixel(page[0], x, y), vscreen[320 * y + x]) << x << "," << y;
            ASSERT_EQ(pixel(page[3], x, y), vscreen[320 * y + x]) << x << "," << y;
        }
    }
    EXPECT_EQ(pixel(page[1], 0, 0), 0);
    expect_write_mode_0_replace();
    EXPECT_EQ(start_address(), 0);
}

TEST_F(Modex, PictureGoesInThroughWriteModeZeroWhateverWasLeft) {
    fill_vscreen_with_pattern();
    outpw(0x3CE, 0x4105);  // write mode 1 would store the latches instead
    p13_2_modex(page[1], 16000);
    EXPECT_EQ(pixel(page[1], 5, 3), vscreen[320 * 3 + 5]);
    EXPECT_EQ(pixel(page[1], 319, 199), vscreen[63999]);
    expect_write_mode_0_replace();
}

TEST_F(Modex, OverlappingCopyRunsForwardsByteByByte) {
    for (int p = 0; p < 4; ++p) {
        pc::plane(p)[100] = byte(10 + p);
        pc::plane(p)[101] = byte(20 + p);
    }
    // Each byte copied forwards is read again one step later: the first
    // address spreads over the whole page.
    copyscreen(100, 101);
    for (int p = 0; p < 4; ++p) {
        // The copy writes 16000 bytes per plane, 101 to 16100, so 16101 keeps its 0. Had the
        // source been read whole first, 16100 would hold 0 as well.
        EXPECT_EQ(pc::plane(p)[101], 10 + p);
        EXPECT_EQ(pc::plane(p)[16100], 10 + p);
        EXPECT_EQ(pc::plane(p)[16101], 0);
    }
}

TEST_F(Modex, PictureLargerThanAPageStopsAtThePage) {
    fill_vscreen_with_pattern();
    // The count is in bytes per plane: 20000 would run 4000 bytes past the page, but the copy ends
    // after 16000.
    p13_2_modex(page[2], 20000);
    EXPECT_EQ(pixel(page[2], 319, 199), vscreen[63999]);
    EXPECT_EQ(pixel(page[3], 0, 0), 0);
}

TEST_F(Modex, CopyBlockMovesARectangleOfFourPixelColumns) {
    fill_vscreen_with_pattern();
    p13_2_modex(page[3], 16000);
    memory expected = video_memory();
    // 3 bytes (12 pixels) by 2 rows from (8, 5) of page 3 to (40, 100) of page 0.
    copy_block(word(page[3] + 80 * 5 + 2), word(page[0] + 80 * 100 + 10), 3, 2);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 12; ++c) {
            expected[pixel_index(page[0], 40 + c, 100 + r)] = vscreen[320 * (5 + r) + 8 + c];
        }
    }
    EXPECT_TRUE(same_memory(video_memory(), expected));
    expect_write_mode_0_replace();
}

TEST_F(Modex, PutpixelWritesOnePlaneAtOneAddress) {
    // Column 5 is plane 5 & 3 = 1 at address 16000 + 80 + 5 / 4 = 16081; only the colour's low
    // byte, 0xA7, is stored.
    putpixel(16000, 5, 1, 0x1A7);
    memory expected(4 * 65536, 0);
    expected[1 * 65536 + 16081] = 0xA7;
    EXPECT_TRUE(same_memory(video_memory(), expected));
}

TEST_F(Modex, PutpixelOrCombinesWithThePixelAndRestoresReplace) {
    struct Case {
        byte before, col, after;
    };
    const Case cases[] = {{5, 128, 133}, {200, 128, 200}, {0, 7, 7}};
    vpage = 32000;
    for (const Case& c : cases) {
        // putpixel replaces, so one case does not feed the next. Columns 13 and 14 share an
        // address in planes 1 and 2, so a wrong plane mask would alter the 99.
        putpixel(vpage, 13, 7, c.before);
        putpixel(vpage, 14, 7, 99);  // the neighbour in the next plane stays
        putpixelOR(13, 7, c.col);
        EXPECT_EQ(pixel(vpage, 13, 7), c.after) << int(c.before);
        EXPECT_EQ(pixel(vpage, 14, 7), 99);
        expect_write_mode_0_replace();
    }
}

TEST_F(Modex, RectangleDrawsThirtyNinePixelsAndLeavesTheFarCorner) {
    vpage = 16000;
    rectangle(10, 10, 20, 20, 9);
    std::set<std::pair<int, int>> drawn;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (pixel(vpage, x, y) == 9) drawn.insert({x, y});
        }
    }
    // A closed 11 by 11 outline has 40 pixels; the missing one is (20, 20).
    EXPECT_EQ(drawn.size(), 39u);
    EXPECT_FALSE(drawn.count({20, 20}));
    EXPECT_TRUE(drawn.count({10, 10}) && drawn.count({19, 20}) && drawn.count({20, 19}) && drawn.count({10, 20}));
}

TEST_F(Modex, BarFillsTheHalfOpenRectangle) {
    bar(3, 4, 9, 7, 42);
    int count = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Columns 3 to 8 need one plane of the first address, all four of the next and one of
            // the third, so both partial edges are tried.
            const bool inside = x >= 3 && x < 9 && y >= 4 && y < 7;
            EXPECT_EQ(pixel(0, x, y), inside ? 42 : 0) << x << "," << y;
            count += inside;
        }
    }
    EXPECT_EQ(count, 18);
}

TEST_F(Modex, ClrXClearsAllFourPlanesOfOnePage) {
    for (int p = 0; p < 4; ++p) {
        std::fill_n(pc::plane(p), 65536, byte(3));
    }
    clrX(page[1]);
    memory expected(4 * 65536, 3);
    for (int p = 0; p < 4; ++p) {
        std::fill_n(expected.begin() + p * 65536 + page[1], 16000, byte(0));
    }
    EXPECT_TRUE(same_memory(video_memory(), expected));
}

TEST_F(Modex, RegisterTogglesSetAndClearOnlyTheirBit) {
    const byte clocking = reg(0x3C4, 0x01);
    screen_off();
    // Comparing the whole byte with the earlier reading shows that the other bits survive.
    EXPECT_EQ(reg(0x3C4, 0x01), clocking | 0x20);
    screen_on();
    EXPECT_EQ(reg(0x3C4, 0x01), clocking & ~0x20);

    const byte retrace_end = reg(0x3D4, 0x11);
    CRTC_unprotect();
    EXPECT_EQ(reg(0x3D4, 0x11), retrace_end & 0x7F);
    CRTC_protect();
    EXPECT_EQ(reg(0x3D4, 0x11), retrace_end | 0x80);
}

TEST_F(Modex, DoubleAndTheHighModeSetTheirRegisters) {
    init640400();
    EXPECT_EQ(reg(0x3C4, 0x04) & 0x0C, 0x04);
    EXPECT_EQ(reg(0x3D4, 0x17) & 0x40, 0x40);
    Double();
    // In byte mode the offset register counts in units of 2 bytes, so 0x50 makes rows of 160 bytes
    // per plane.
    EXPECT_EQ(reg(0x3D4, 0x13), 0x50);
}
