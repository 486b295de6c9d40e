#include <algorithm>
#include <initializer_list>
#include <vector>

#include "modex_test.h"
#include "pc/dos.h"

namespace {

class Snow : public Modex {
protected:
    void SetUp() override {
        Modex::SetUp();
        for (int i = 0; i < 1000; ++i) {
            flocon[i] = point{std::int16_t(i % 300), 10, 1};
        }
    }
};

// The values of the generator after srand(seed), as r * m / 32768.
std::vector<int> draws(unsigned seed, std::initializer_list<int> multipliers, int times) {
    dos::srand(seed);
    std::vector<int> v;
    for (int t = 0; t < times; ++t) {
        for (int m : multipliers) v.push_back(dos::rand() * m / 32768);
    }
    return v;
}

}  // namespace

TEST_F(Snow, InitGivesEachFlakeItsColumnRowAndSpeedInThatOrder) {
    const std::vector<int> r = draws(1234, {319, 199, 5}, 1000);
    dos::srand(1234);
    init_flocons();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(flocon[i].x, r[3 * i]) << i;
        ASSERT_EQ(flocon[i].y, r[3 * i + 1]) << i;
        ASSERT_EQ(flocon[i].p, r[3 * i + 2] + 1) << i;
    }
}

TEST_F(Snow, MovefloconsMovesTheFirstNModuloAThousand) {
    struct Case {
        std::int16_t n;
        int moved;
    };
    for (const Case& c : {Case{999, 999}, Case{1000, 0}, Case{1001, 1}, Case{5, 5}, Case{-5, 0}, Case{0, 0}}) {
        SetUp();
        moveflocons(c.n);
        const int moved = int(std::count_if(flocon, flocon + 1000, [](const point& f) { return f.y == 11; }));
        EXPECT_EQ(moved, c.moved) << c.n;
        EXPECT_TRUE(std::all_of(flocon + c.moved, flocon + 1000, [](const point& f) { return f.y == 10; })) << c.n;
        EXPECT_EQ(pixel(0, 0, 11), c.moved > 0 ? 128 : 0) << c.n;
    }
}

TEST_F(Snow, AFlakePastTheBottomStartsAgainAtTheTopInTheSameCall) {
    flocon[0] = point{40, 197, 2};
    flocon[1] = point{41, 198, 2};
    const std::vector<int> r = draws(77, {319, 5}, 1);  // a new column, then a new speed
    dos::srand(77);
    moveflocons(2);
    EXPECT_EQ(flocon[0].y, 199);
    EXPECT_EQ(pixel(0, 40, 199), 128);
    EXPECT_EQ(flocon[1].y, 0);
    EXPECT_EQ(flocon[1].x, r[0]);
    EXPECT_EQ(flocon[1].p, r[1] + 1);
    EXPECT_EQ(pixel(0, flocon[1].x, 0), 128);
    EXPECT_EQ(pixel(0, 41, 198), 0);
}

TEST_F(Snow, AFlakeBrightensOnlyThePixelsOfTheLowerHalf) {
    vpage = 16000;
    putpixel(vpage, 7, 11, 5);
    putpixel(vpage, 8, 11, 140);
    flocon[0] = point{7, 10, 1};
    flocon[1] = point{8, 10, 1};
    moveflocons(2);
    EXPECT_EQ(pixel(vpage, 7, 11), 133);
    EXPECT_EQ(pixel(vpage, 8, 11), 140);
    EXPECT_EQ(pixel(0, 7, 11), 0);
}

TEST(Sinus, OnePeriodTruncatedTowardZero) {
    std::int16_t table[32];
    sinus_gen(table, 32, 100, 0);
    struct Case {
        int i, value;
    };
    for (const Case& c :
         {Case{0, 0}, Case{1, 19}, Case{4, 70}, Case{8, 100}, Case{16, 0}, Case{17, -19}, Case{24, -100}}) {
        EXPECT_EQ(table[c.i], c.value) << c.i;
    }
    // pi is 3.141592653: sin(5 pi / 6) is then a little above 1/2, and
    // sin(7 pi / 6) and sin(11 pi / 6) fall on either side of -1/2.
    std::int16_t twelfths[36];
    sinus_gen(twelfths, 12, 100, 0);
    EXPECT_EQ(twelfths[5], 50);
    sinus_gen(twelfths, 36, 100, 0);
    EXPECT_EQ(twelfths[21], -49);
    EXPECT_EQ(twelfths[33], -50);
    std::int16_t shifted[128];
    sinus_gen(shifted, 128, 100, 50);
    EXPECT_EQ(shifted[0], 50);
    EXPECT_EQ(shifted[32], 150);
    EXPECT_EQ(shifted[96], -50);
}

namespace {

void show_stripes() {
    for (int i = 0; i < 64000; ++i) {
        vscreen[i] = byte(1 + i % 320 % 250);
    }
    p13_2_modex(0, 16000);
}

// How far each row of the shown picture is moved sideways, read from a
// picture whose pixel (x, y) is 1 + x mod 250 (show_stripes).
std::vector<int> row_shifts() {
    std::vector<byte> shown;
    int w, h;
    pc::displayed(shown, w, h);
    std::vector<int> shifts(h);
    for (int y = 0; y < h; ++y) shifts[y] = shown[y * w + 100] - 101;
    return shifts;
}

}  // namespace

TEST_F(Modex, WobbleShiftsTheBandOfScanLinesByItsTable) {
    show_stripes();
    CRTC_unprotect();  // the mode set leaves registers 0 to 7 write-protected
    make_wob(20, 100, 0);
    const std::vector<int> shift = row_shifts();
    // Row y is scan line 2y; line L of the band takes entry L - 20. A shift of
    // one character moves the line four pixels.
    struct Case {
        int row, entry_value;
    };
    for (const Case& c : {Case{5, 84}, Case{9, 84}, Case{10, 84}, Case{11, 85}, Case{13, 86}, Case{15, 87},
                          Case{18, 88}, Case{34, 80}, Case{100, 85}}) {
        EXPECT_EQ(shift[c.row], 4 * (c.entry_value - 84)) << "row " << c.row;
    }
}

TEST_F(Modex, WobbleOnAProtectedCrtcLeavesThePicture) {
    show_stripes();
    make_wob(20, 100, 0);
    const std::vector<int> shift = row_shifts();
    EXPECT_TRUE(std::all_of(shift.begin(), shift.end(), [](int d) { return d == 0; }));
}
