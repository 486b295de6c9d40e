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
inline spritetyp uni(std::int16_t w, std::int16_t h, byte col) {
    std::fill_n(vscreen, 320 * h, byte(0));
    for (int y = 0; y < h; ++y) std::fill_n(vscreen + 320 * y, w, col);
    spritetyp s{};
    getsprite(0, w, h, &s);
    return s;
}

// Pixels of a rectangle of page pg that hold col.
inline int compte(word pg, int x0, int y0, int x1, int y1, byte col) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pixel(pg, x, y) == col;
    return n;
}

// The draws the generator seeded with 'graine' makes before the first that
// gives a chance of 1 in n: r * n / 32768 in 32-bit arithmetic is 0.
inline int attente_chance(unsigned graine, std::int32_t n) {
    dos::srand(graine);
    int k = 0;
    while (std::int32_t(dos::rand()) * n / 32768 != 0) ++k;
    return k;
}

// How many values 'f' takes from the generator seeded with 'graine'.
inline int tirages(unsigned graine, const std::function<void()>& f) {
    dos::srand(graine);
    f();
    const int suivant = dos::rand();
    dos::srand(graine);
    int k = 0;
    while (dos::rand() != suivant) ++k;
    return k;
}

// A 320 by 200 PCX file, 256 colours, run-length coded, grey palette.
inline void ecrit_pcx(const std::filesystem::path& f, const std::function<byte(int, int)>& couleur) {
    std::vector<byte> o(128, 0);
    o[0] = 0x0A, o[1] = 5, o[2] = 1, o[3] = 8;
    o[8] = 319 & 0xFF, o[9] = 319 >> 8, o[10] = 199;
    o[65] = 1, o[66] = 320 & 0xFF, o[67] = 320 >> 8, o[68] = 1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const byte v = couleur(x, y);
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
inline byte motif(int feuille, int x, int y) { return byte((x + 3 * y + 37 * feuille) % 191 + 1); }

// A fresh data folder, pcx/ and snd/, for this test; gone with the object.
class Donnees {
public:
    Donnees() {
        const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string nom = "brumelt-game-" + std::to_string(getpid()) + "-" + t->test_suite_name() + "-" + t->name();
        std::replace(nom.begin(), nom.end(), '/', '_');
        d_ = std::filesystem::temp_directory_path() / nom;
        std::filesystem::remove_all(d_);
        std::filesystem::create_directories(d_ / "pcx");
        std::filesystem::create_directories(d_ / "snd");
        pc::set_data_dir(d_.string());
    }
    ~Donnees() { std::filesystem::remove_all(d_); }
    Donnees(const Donnees&) = delete;
    Donnees& operator=(const Donnees&) = delete;
    std::filesystem::path pcx() const { return d_ / "pcx"; }
    std::filesystem::path snd() const { return d_ / "snd"; }

private:
    std::filesystem::path d_;
};

constexpr int gauche = 1, droite = 2;

// The options of a right-handed player (fire left, quit right) or, with
// lefty, of a left-handed one, as setoptions will make them.
inline options droitier(byte lefty = 0) {
    options o{};
    o.sens_x = 48, o.sens_y = 72, o.doub = 5000, o.lefty = lefty;
    return o;
}

class Jeu : public ::testing::Test {
protected:
    void SetUp() override {
        pc::reset();
        init_modex();
        vpage = 0;
    }
};
