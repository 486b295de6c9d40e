// Helpers of the gameplay tests: a machine in the unchained mode, sprites
// made on the spot, pixels read back from a page, and a data folder of
// made-up sheets whose every pixel tells which sheet and place it came from.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "modexlib/modexlib.h"
#include "pc/dos.h"
#include "pc/machine/machine.h"
#include "shell/options.h"

inline byte pixel(word pg, int x, int y) { return pc::plane(x & 3)[word(pg + 80 * y + (x >> 2))]; }

// A sprite of one colour (0 = transparent) cut from vscreen.
inline spritetyp solid(std::int16_t w, std::int16_t h, byte col) {
    std::fill_n(vscreen, 320 * h, byte(0));
    for (int y = 0; y < h; ++y) std::fill_n(vscreen + 320 * y, w, col);
    spritetyp s{};
    getsprite(0, w, h, &s);
    return s;
}

// Pixels of a rectangle of page pg that hold col.
inline int count_colour(word pg, int x0, int y0, int x1, int y1, byte col) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pixel(pg, x, y) == col;
    return n;
}

// The draws the generator seeded with 'seed' makes before the first that
// gives a chance of 1 in n: r * n / 32768 in 32-bit arithmetic is 0.
inline int draws_before_chance(unsigned seed, std::int32_t n) {
    dos::srand(seed);
    int k = 0;
    while (std::int32_t(dos::rand()) * n / 32768 != 0) ++k;
    return k;
}

// How many values 'f' takes from the generator seeded with 'seed'.
inline int draws_taken(unsigned seed, const std::function<void()>& f) {
    dos::srand(seed);
    f();
    const int next = dos::rand();
    dos::srand(seed);
    int k = 0;
    while (dos::rand() != next) ++k;
    return k;
}

// A 320 by 200 PCX file, 256 colours, run-length coded, grey palette.
inline void write_test_pcx(const std::filesystem::path& f, const std::function<byte(int, int)>& colour) {
    std::vector<byte> o(128, 0);
    o[0] = 0x0A, o[1] = 5, o[2] = 1, o[3] = 8;
    o[8] = 319 & 0xFF, o[9] = 319 >> 8, o[10] = 199;
    o[65] = 1, o[66] = 320 & 0xFF, o[67] = 320 >> 8, o[68] = 1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const byte v = colour(x, y);
            if (v >= 0xC0) o.push_back(0xC1);
            o.push_back(v);
        }
    o.push_back(0x0C);
    for (int i = 0; i < 256; ++i) o.insert(o.end(), 3, byte(i));
    std::FILE* out = std::fopen(f.c_str(), "wb");
    ASSERT_NE(out, nullptr) << f;
    std::fwrite(o.data(), 1, o.size(), out);
    std::fclose(out);
}

// The pixel of a made-up sheet: never 0, different from sheet to sheet,
// below C0h so that the file stays within the loader's size.
inline byte pattern(int sheet, int x, int y) { return byte((x + 3 * y + 37 * sheet) % 191 + 1); }

// A fresh data folder, pcx/ and snd/, for this test; gone with the object.
class MadeUpData {
public:
    MadeUpData() {
        const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "brumelt-game-" + std::to_string(getpid()) + "-" + t->test_suite_name() + "-" + t->name();
        std::replace(name.begin(), name.end(), '/', '_');
        d_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(d_);
        std::filesystem::create_directories(d_ / "pcx");
        std::filesystem::create_directories(d_ / "snd");
        pc::set_data_dir(d_.string());
    }
    ~MadeUpData() { std::filesystem::remove_all(d_); }
    MadeUpData(const MadeUpData&) = delete;
    MadeUpData& operator=(const MadeUpData&) = delete;
    std::filesystem::path pcx() const { return d_ / "pcx"; }
    std::filesystem::path snd() const { return d_ / "snd"; }

private:
    std::filesystem::path d_;
};

constexpr int left_button = 1, right_button = 2;

// The options of a right-handed player (fire left, quit right) or, with
// lefty, of a left-handed one, as setoptions will make them.
inline options right_handed(byte lefty = 0) {
    options o{};
    o.sens_x = 48, o.sens_y = 72, o.doub = 5000, o.lefty = lefty;
    return o;
}

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc::reset();
        init_modex();
        vpage = 0;
    }
};
