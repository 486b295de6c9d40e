// What the computer player sees: pictures made here, the way the machine
// shows them (0x00RRGGBB, 320 by 200).
#include "host/bot/sight.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using host::bot::Box;
using host::bot::Farmyard;
using host::bot::PointerLook;
using host::bot::View;

constexpr std::uint32_t inkc = 0x0C0818, sky = 0x86B6EB, fur = 0xC08040, red = 0xE04020;

// A farmyard of many colours, as the real one is: every pixel differs from
// most of its neighbours.
View farmyard() {
    View v;
    v.w = 320, v.h = 200;
    v.rgb.resize(320 * 200);
    std::mt19937 r(5);
    for (std::uint32_t& c : v.rgb) c = 0x204000 + (r() % 64) * 0x010101;
    return v;
}

void fill(View& v, const Box& b, std::uint32_t c) {
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) v.rgb[std::size_t(y) * v.w + x] = c;
}

// The pointer's cross: a ring of 9 pixels' radius and two bars.
void draw_pointer(View& v, int x, int y) {
    for (int dy = -11; dy <= 11; ++dy)
        for (int dx = -11; dx <= 11; ++dx) {
            const int rr = dx * dx + dy * dy;
            if ((rr >= 64 && rr <= 100) || (dx == 0 && rr <= 121) || (dy == 0 && rr <= 121))
                if (x + dx >= 0 && y + dy >= 0 && x + dx < 320 && y + dy < 200)
                    v.rgb[std::size_t(y + dy) * 320 + x + dx] = red;
        }
}

// A pointer whose look has been learnt, parked at (x, y).
PointerLook learnt_pointer(int x, int y) {
    PointerLook p;
    for (int i = 0; i < 30; ++i) {
        View v = farmyard();
        const int px = 40 + (i * 37) % 240, py = 30 + (i * 23) % 140;
        draw_pointer(v, px, py);
        p.seen_at(v, px, py);
    }
    View v = farmyard();
    draw_pointer(v, x, y);
    p.seen_at(v, x, y);
    return p;
}

Farmyard learnt(int frames, const PointerLook& pointer) {
    Farmyard f;
    const View v = farmyard();
    for (int i = 0; i < frames; ++i) f.learn(v, pointer);
    return f;
}

TEST(Sight, DarkIsBlackAlmostEverywhere) {
    View v = farmyard();
    fill(v, {0, 0, 320, 200}, 0x101010);
    EXPECT_TRUE(host::bot::dark(v)) << "a fade's last step";
    fill(v, {0, 0, 320, 6}, sky);  // 3% lit
    EXPECT_FALSE(host::bot::dark(v));
    fill(v, {0, 0, 320, 6}, 0x000000);
    fill(v, {0, 0, 100, 6}, sky);  // under 1%
    EXPECT_TRUE(host::bot::dark(v));
}

TEST(Sight, MovedIsTheShareOfChangedPixels) {
    const View a = farmyard();
    View b = a;
    EXPECT_EQ(host::bot::moved(a, b), 0.0);
    fill(b, {0, 0, 320, 50}, sky);
    EXPECT_NEAR(host::bot::moved(a, b), 0.25, 0.01);
    View text;
    text.w = 640, text.h = 400;
    text.rgb.assign(640 * 400, 0);
    EXPECT_EQ(host::bot::moved(a, text), 1.0) << "another screen";
    EXPECT_TRUE(text.text());
    EXPECT_FALSE(a.text());
}

struct Line {
    const char* what;
    bool name, score;
    bool listed;
};

TEST(Sight, AListedPlayerHasANameAndAScore) {
    const Line cases[] = {
        {"name and score", true, true, true},
        {"a name alone", true, false, false},
        {"a score alone", false, true, false},
        {"neither", false, false, false},
    };
    for (const Line& c : cases)
        for (int line = 0; line < 4; ++line) {
            SCOPED_TRACE(std::string(c.what) + ", line " + std::to_string(line));
            View v = farmyard();
            fill(v, {0, 0, 140, 32}, sky);
            if (c.name) fill(v, {1, 8 * line + 1, 5, 8 * line + 6}, inkc);
            if (c.score) fill(v, {101, 8 * line + 1, 104, 8 * line + 6}, inkc);
            const auto lines = host::bot::listed(v);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i], i == line && c.listed) << "line " << i;
        }
}

TEST(Sight, AnAnimalIsABlobUnlikeTheFarmyard) {
    const PointerLook pointer = learnt_pointer(300, 190);
    const Farmyard f = learnt(100, pointer);
    View v = farmyard();
    EXPECT_TRUE(f.animals(v, pointer).empty()) << "the farmyard alone";
    fill(v, {240, 53, 263, 73}, fur);
    const auto seen = f.animals(v, pointer);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].x0, 240);
    EXPECT_EQ(seen[0].x1, 263);
    EXPECT_EQ(seen[0].y0, 53);
    EXPECT_EQ(seen[0].y1, 73);
}

struct Blob {
    const char* what;
    Box box;
    std::size_t animals;
};

TEST(Sight, WhatIsNoAnimal) {
    const PointerLook pointer = learnt_pointer(300, 190);
    const Farmyard f = learnt(100, pointer);
    const Blob cases[] = {
        {"a speck", {100, 100, 105, 105}, 0},
        {"a line of the life", {250, 0, 310, 7}, 0},
        {"the list of players", {0, 0, 130, 31}, 0},
        {"a flat strip", {100, 100, 160, 103}, 0},
        {"thin as an animal's head", {100, 100, 106, 105}, 1},
        {"just below the list", {0, 32, 20, 40}, 1},
        {"two side by side", {140, 113, 194, 133}, 2},
    };
    for (const Blob& c : cases) {
        SCOPED_TRACE(c.what);
        View v = farmyard();
        fill(v, c.box, fur);
        EXPECT_EQ(f.animals(v, pointer).size(), c.animals);
    }
}

TEST(Sight, NothingIsSeenOnAFarmyardNotLearntYet) {
    const PointerLook pointer = learnt_pointer(300, 190);
    View v = farmyard();
    fill(v, {240, 53, 263, 73}, fur);
    EXPECT_TRUE(learnt(15, pointer).animals(v, pointer).empty());
    EXPECT_EQ(learnt(16, pointer).animals(v, pointer).size(), 1u);
}

// An animal that stays put becomes farmyard after half as long as the
// farmyard was seen without it; one that leaves is gone at once.
TEST(Sight, AnAnimalThatStaysBecomesFarmyard) {
    const PointerLook pointer = learnt_pointer(300, 190);
    Farmyard f = learnt(400, pointer);
    View v = farmyard();
    fill(v, {240, 53, 263, 73}, fur);
    for (int i = 0; i < 190; ++i) f.learn(v, pointer);
    EXPECT_EQ(f.animals(v, pointer).size(), 1u) << "190 frames";
    for (int i = 0; i < 20; ++i) f.learn(v, pointer);
    EXPECT_TRUE(f.animals(v, pointer).empty()) << "210 frames";

    Farmyard g = learnt(400, pointer);
    for (int i = 0; i < 100; ++i) g.learn(v, pointer);
    EXPECT_TRUE(g.animals(farmyard(), pointer).empty()) << "gone";
}

TEST(Sight, ThePointerIsNoAnimalAndHidesNoneUnderIt) {
    const PointerLook pointer = learnt_pointer(200, 100);
    const Farmyard f = learnt(100, pointer);
    View v = farmyard();
    draw_pointer(v, 200, 100);
    EXPECT_TRUE(f.animals(v, pointer).empty()) << "the pointer alone";
    // its cross over an animal cuts it in four: still one animal
    v = farmyard();
    fill(v, {188, 88, 212, 110}, fur);
    draw_pointer(v, 200, 100);
    const auto seen = f.animals(v, pointer);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].x0, 188);
    EXPECT_EQ(seen[0].y1, 110);
    // and it hides its own pixels only, once it knows them
    EXPECT_TRUE(pointer.hides(200, 91));
    EXPECT_FALSE(pointer.hides(205, 95));
    EXPECT_FALSE(pointer.hides(200, 113));
}

TEST(Sight, ThePointerHidesItsWholeSquareUntilItsLookIsLearnt) {
    PointerLook p;
    View v = farmyard();
    draw_pointer(v, 100, 100);
    p.seen_at(v, 100, 100);
    EXPECT_TRUE(p.hides(105, 95));
    EXPECT_TRUE(p.hides(112, 112));
    EXPECT_FALSE(p.hides(113, 100));
}

}  // namespace
