/*
 * Checks the sprite routines against a simple model of video memory. The drawing tests write a
 * computed pattern into vscreen, cut it with getsprite, draw it, and compare all of video memory
 * with what expected_draw predicts from a copy taken before the draw. The prediction recomputes
 * the pattern from column and row, so it does not depend on how getsprite arranges the image. The
 * getsprite tests compare the stored bytes directly. Loops whose cases need a fresh screen call
 * pc::reset and init_modex before each cut.
 */
#include <cstring>
#include <vector>

#include "modex_test.h"
#include "pc/ports.h"

namespace {

// A sprite-sheet pixel: distinct non-zero values with a transparent 0 on
// every fifth diagonal.
byte sheet_value(int c, int r) { return (c + r) % 5 == 0 ? 0 : byte(1 + (c * 7 + r * 31) % 250); }

// Keeps a copy of each record cut returns, so that TearDown can pass its image to freesprite. A
// sprite taken straight from getsprite is not in the list, and the test that made it must free it.
class Sprites : public Modex {
protected:
    // Overwrites the top left corner of vscreen, whose rows are 320 bytes apart, and cuts from
    // offset 0. A dtx above 320 would spill the pattern into the next row.
    spritetyp cut(int dtx, int dty) {
        for (int r = 0; r < dty; ++r) {
            for (int c = 0; c < dtx; ++c) {
                vscreen[320 * r + c] = sheet_value(c, r);
            }
        }
        spritetyp s;
        getsprite(0, std::int16_t(dtx), std::int16_t(dty), &s);
        owned.push_back(s);
        return s;
    }
    void TearDown() override {
        for (spritetyp& s : owned) freesprite(&s);
    }

    // Video memory before a draw with every non-zero sprite pixel (c, r) put
    // at destination (x + c, row(r)) where keep(x + c, row(r)) allows it.
    template <class Row, class Keep>
    memory expected_draw(const memory& before, word pg, int x, const spritetyp& s, Row row, Keep keep) {
        memory m = before;
        for (int r = 0; r < s.dty; ++r) {
            for (int c = 0; c < s.dtx; ++c) {
                const byte v = sheet_value(c, r);
                // A zero leaves the background byte alone. keep is tested before pixel_index is
                // evaluated, so a clipped pixel is never given an address. Where row sends two
                // source rows to one line, the later row wins pixel by pixel.
                if (v != 0 && keep(x + c, row(r))) m[pixel_index(pg, x + c, row(r))] = v;
            }
        }
        return m;
    }

    std::vector<spritetyp> owned;
};

bool on_screen(int x, int y) { return x >= 0 && x < 320 && y >= 0 && y < 200; }

// A background with no zero pixel, so that a transparent pixel drawn as 0
// would show.
void fill_page(word pg) {
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // The low two bits of x choose the plane and x / 4 the byte: x = 5, y = 1 is plane 1,
            // offset pg + 81, value 251 + 6 % 4 = 253. The values 251 to 254 lie above the sheet's
            // 1 to 250, so background and sprite cannot be confused.
            pc::plane(x & 3)[word(pg + 80 * y + x / 4)] = byte(251 + (x + y) % 4);
        }
    }
}

}  // namespace

TEST_F(Sprites, GetspriteStoresPlaneBlocksRowByRow) {
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 6; ++x) {
            vscreen[320 * y + x] = byte(10 * y + x);
        }
    }
    // Starts with wrong values in every field, so the checks below fail if getsprite leaves one
    // unset.
    spritetyp s{nullptr, 1, 1, 5, 5, 5, 5};
    getsprite(0, 6, 2, &s);
    // Block k holds columns k, k + 4 and so on, one row after another. With six columns, blocks 0
    // and 1 get two bytes a row (0, 4 then 10, 14) and blocks 2 and 3 get one (2 then 12).
    const byte expected[12] = {0, 4, 10, 14, 1, 5, 11, 15, 2, 12, 3, 13};
    EXPECT_EQ(std::memcmp(s.adr, expected, 12), 0);
    EXPECT_EQ(s.dtx, 6);
    EXPECT_EQ(s.dty, 2);
    EXPECT_EQ(s.px | s.py | s.vx | s.vy, 0);
    freesprite(&s);
}

// Every width class (whole groups of four, each remainder) from several
// offsets, against the column-by-column cut of each block.
TEST_F(Sprites, GetspriteMatchesTheBlockByBlockCut) {
    for (int i = 0; i < 64000; ++i) vscreen[i] = byte(i * 7 + i / 320);
    const struct {
        word ofs;
        int dtx, dty;
    } cases[] = {{0, 1, 1}, {0, 2, 3},   {1, 3, 2},     {3, 4, 1},    {5, 5, 4},   {322, 6, 3},   {641, 7, 5},
                 {2, 8, 2}, {960, 9, 7}, {0, 320, 200}, {80, 33, 17}, {7, 100, 3}, {1000, 127, 2}};
    for (const auto& c : cases) {
        spritetyp s;
        getsprite(c.ofs, std::int16_t(c.dtx), std::int16_t(c.dty), &s);
        std::vector<byte> expected;
        // A width below four leaves the last blocks empty: for width 1 only k = 0 adds bytes.
        for (int k = 0; k < 4; ++k)
            for (int r = 0; r < c.dty; ++r)
                for (int col = k; col < c.dtx; col += 4) expected.push_back(vscreen[c.ofs + 320 * r + col]);
        EXPECT_EQ(std::vector<byte>(s.adr, s.adr + expected.size()), expected)
            << "offset " << c.ofs << ", " << c.dtx << "x" << c.dty;
        freesprite(&s);
    }
}

TEST_F(Sprites, GetspriteCutsFromItsOffset) {
    vscreen[320 * 10 + 100] = 77;
    vscreen[320 * 11 + 103] = 78;
    spritetyp s;
    // At width 4 each block has one byte a row, so with two rows block b, row r is at index 2 * b
    // + r.
    getsprite(320 * 10 + 100, 4, 2, &s);
    EXPECT_EQ(s.adr[0], 77);          // block 0, row 0
    EXPECT_EQ(s.adr[3 * 2 + 1], 78);  // block 3, row 1
    freesprite(&s);
}

TEST_F(Sprites, FreespriteReleasesTheImageAndLeavesTheRecordAsItWas) {
    // A null image must be accepted even though the size is not zero.
    spritetyp none{nullptr, 4, 4, 0, 0, 0, 0};
    freesprite(&none);
    EXPECT_EQ(none.adr, nullptr);
    spritetyp s;
    getsprite(0, 4, 4, &s);
    byte* const image = s.adr;
    freesprite(&s);  // an image left unreleased shows in the sanitizer build
    // Only the pointer's value is compared; the image it pointed to is already released.
    EXPECT_EQ(s.adr, image);
}

TEST_F(Sprites, PutspriteRotatesBlocksIntoPlanesByTheStartColumn) {
    spritetyp s{};
    // Covers the four possible start planes, then 101, which starts in plane 1 beyond the first
    // byte of a row.
    for (int x : {0, 1, 2, 3, 101}) {
        pc::reset();  // gives the sprites' memory back too
        init_modex();
        s = cut(6, 2);
        const memory before = video_memory();
        putsprite(page[1], std::int16_t(x), 7, s);
        const memory expected = expected_draw(
            before, page[1], x, s, [](int r) { return 7 + r; }, [](int, int) { return true; });
        EXPECT_TRUE(same_memory(video_memory(), expected)) << "x = " << x;
    }
    // At x = 2 block 0 goes to plane 2 and block 2 to plane 0 one byte right.
    putsprite(page[0], 2, 0, s);
    // Row 1 is read because the pixel at (0, 0) is transparent. Column 0 lands at x = 2, byte 80
    // of plane 2; column 2 lands at x = 4, byte 81 of plane 0.
    EXPECT_EQ(pc::plane(2)[80], sheet_value(0, 1));
    EXPECT_EQ(pc::plane(0)[81], sheet_value(2, 1));
}

TEST_F(Sprites, PutspriteKeepsTheBackgroundUnderTransparentPixels) {
    fill_page(page[0]);
    const spritetyp s = cut(20, 12);
    const memory before = video_memory();
    putsprite(page[0], 50, 60, s);
    EXPECT_TRUE(same_memory(video_memory(),
                            expected_draw(
                                before, page[0], 50, s, [](int r) { return 60 + r; }, [](int, int) { return true; })));
    // 240 is the whole 20 by 12 image, so the second draw has nothing but transparent pixels and
    // must change nothing.
    std::memset(s.adr, 0, 240);
    const memory drawn = video_memory();
    putsprite(page[0], 51, 61, s);
    EXPECT_TRUE(same_memory(video_memory(), drawn));
}

TEST_F(Sprites, PutspriteOffTheScreenWrapsInsideVideoMemory) {
    const spritetyp s = cut(20, 12);
    const auto always = [](int, int) { return true; };
    // Above page 0 the rows wrap to the top of the 64 KB; below page 3 they
    // run into the addresses past it.
    memory expected = expected_draw(
        video_memory(), page[0], -8, s, [](int r) { return -3 + r; }, always);
    expected = expected_draw(
        expected, page[3], 310, s, [](int r) { return 198 + r; }, always);
    putsprite(page[0], -8, -3, s);
    putsprite(page[3], 310, 198, s);
    EXPECT_TRUE(same_memory(video_memory(), expected));
    // Screen (1, 2) less the start (-8, -3) is sprite pixel (9, 5), which is not transparent.
    EXPECT_EQ(pixel(page[0], 1, 2), sheet_value(9, 5));
}

TEST_F(Sprites, PutspriteclpDrawsExactlyTheVisiblePart) {
    struct Case {
        int x, y, dtx, dty;
    };
    // The cases cross each edge and some corners, down to a single visible row or column: height
    // 12 at y = -11 leaves row 11, and width 5 at x = -4 leaves column 4.
    const Case cases[] = {
        {-3, 50, 20, 12}, {-18, 50, 20, 12},  {318, 50, 20, 12}, {50, 199, 20, 12}, {50, -11, 20, 12},
        {-1, -1, 21, 13}, {305, 190, 17, 15}, {-19, 100, 23, 5}, {0, 0, 320, 200},  {-5, -7, 320, 200},
        {100, 100, 7, 3}, {317, 20, 5, 5},    {-4, 20, 5, 5},    {-2, 3, 6, 2},
    };
    for (const Case& c : cases) {
        pc::reset();
        init_modex();
        fill_page(page[2]);
        const spritetyp s = cut(c.dtx, c.dty);
        const memory before = video_memory();
        putspriteclp(page[2], std::int16_t(c.x), std::int16_t(c.y), s);
        const memory expected = expected_draw(
            before, page[2], c.x, s, [&](int r) { return c.y + r; }, on_screen);
        EXPECT_TRUE(same_memory(video_memory(), expected))
            << "at " << c.x << "," << c.y << " size " << c.dtx << "x" << c.dty;
    }
}

TEST_F(Sprites, PutspriteclpLeftEdgeShowsTheSpritesOwnColumns) {
    const spritetyp s = cut(20, 4);
    putspriteclp(page[0], -18, 0, s);
    for (int r = 0; r < 4; ++r) {
        // Columns 0 to 17 fall left of the screen. Transparent pixels such as (18, 2) match too,
        // because nothing else has been drawn on the page.
        EXPECT_EQ(pixel(page[0], 0, r), sheet_value(18, r));
        EXPECT_EQ(pixel(page[0], 1, r), sheet_value(19, r));
        EXPECT_EQ(pixel(page[0], 2, r), 0);
    }
}

TEST_F(Sprites, PutspriteclpDrawsInWriteModeZeroWhateverWasLeft) {
    const spritetyp s = cut(8, 4);
    // The low byte selects graphics controller register 5 and the high byte is its value, 41h,
    // whose low two bits are the write mode.
    outpw(0x3CE, 0x4105);  // write mode 1 would store the latches instead
    const memory before = video_memory();
    putspriteclp(page[0], 10, 10, s);
    const memory expected = expected_draw(
        before, page[0], 10, s, [](int r) { return 10 + r; }, [](int, int) { return true; });
    EXPECT_TRUE(same_memory(video_memory(), expected));
}

TEST_F(Sprites, PutspriteclpEntirelyOffTheScreenDrawsNothing) {
    const spritetyp s = cut(20, 12);
    const memory before = video_memory();
    // Each start is the nearest one that shows nothing: width 20 at x = -20 ends at column -1. The
    // last is far to the right instead.
    for (auto [x, y] : {std::pair{320, 0}, {0, 200}, {-20, 0}, {0, -12}, {-20, -12}, {32000, 5}}) {
        putspriteclp(page[0], std::int16_t(x), std::int16_t(y), s);
    }
    EXPECT_TRUE(same_memory(video_memory(), before));
}

TEST_F(Sprites, PutspritesclScalesTheHeight) {
    struct Case {
        int scale, first_row, last_row;
    };
    // The rows are written out by hand, so they also check the formula in row below.
    const Case cases[] = {{100, 50, 59}, {50, 50, 55}, {0, 50, 50},  {-100, 41, 50},
                          {-50, 45, 50}, {70, 50, 57}, {33, 50, 53}, {-67, 43, 50}};
    for (const Case& c : cases) {
        pc::reset();
        init_modex();
        const spritetyp s = cut(12, 10);
        const int add_y = 100 - std::abs(c.scale);
        const int d = c.scale >= 0 ? 1 : -1;
        auto row = [&](int r) { return 50 + d * (r - r * add_y / 100); };
        // Source rows sharing a row overwrite one another in order.
        const memory expected = expected_draw(video_memory(), page[1], 30, s, row, [](int, int) { return true; });
        putspritescl(page[1], 30, 50, std::int16_t(c.scale), s);
        EXPECT_TRUE(same_memory(video_memory(), expected)) << "scale " << c.scale;
        // If nothing were drawn, these starting values would fail both checks.
        int top = 200, bottom = -1;
        for (int y = 0; y < 200; ++y) {
            for (int x = 30; x < 42; ++x) {
                if (pixel(page[1], x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        EXPECT_EQ(top, c.first_row) << "scale " << c.scale;
        EXPECT_EQ(bottom, c.last_row) << "scale " << c.scale;
    }
}

TEST_F(Sprites, PutspritesclUpsideDownPutsTheTopRowAtY) {
    const spritetyp s = cut(8, 10);
    putspritescl(page[0], 0, 100, -100, s);
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (sheet_value(c, r)) {
                EXPECT_EQ(pixel(page[0], c, 100 - r), sheet_value(c, r));
            }
        }
    }
}
