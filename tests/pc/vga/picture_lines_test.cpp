// The host picture drawn with the processor's vector unit against the plain
// drawing: the same to the bit, over a table of palettes and pictures.
#include <random>
#include <string>
#include <vector>

#include "pc/vga/picture_lines.h"
#include "tests/pc/machine_fixture.h"

namespace {

class PictureLines : public Machine {
protected:
    void TearDown() override { pc::use_vector_line(true); }
};

void palette_of(byte (*entry)(int index, int component)) {
    outp(0x3C8, 0);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) outp(0x3C9, entry(i, c));
}

std::mt19937 rng;

struct Palette {
    const char* name;
    void (*set)();
};
const Palette palettes[] = {
    {"random", [] { palette_of([](int, int) { return byte(rng() & 0x3F); }); }},
    // each component tells the index apart in one half or the other
    {"ramps",
     [] { palette_of([](int i, int c) {
              return byte(c == 0 ? i >> 2 : c == 1 ? i & 0x3F : 63 - (i >> 2));
          }); }},
    {"upper half lit", [] { palette_of([](int i, int c) { return byte(i < 128 ? 0 : (i + 17 * c) & 0x3F); }); }},
    {"lower half lit", [] { palette_of([](int i, int c) { return byte(i >= 128 ? 0 : (i * 3 + c) & 0x3F); }); }},
    {"one entry per component", [] { palette_of([](int i, int c) { return byte(i == 64 * c + 63 ? 63 : 0); }); }},
    {"screen off",
     [] {
         palette_of([](int i, int c) { return byte((i + c) & 0x3F); });
         sc(0x01, 0x21);
     }},
};

void random_planes() {
    for (int p = 0; p < 4; ++p)
        for (int a = 0; a < 65536; ++a) pc::plane(p)[a] = byte(rng());
}

// Pixel x of row y shows (x + 3 * y) mod 256: every index at every place
// of a step in turn.
void every_index_in_turn(word start) {
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) pc::plane(x & 3)[word(start + 80 * y + x / 4)] = byte(x + 3 * y);
}

struct Picture {
    const char* name;
    word start;
    void (*fill)(word start);
};
const Picture pictures[] = {
    {"random, page 0", 0, [](word) { random_planes(); }},
    {"random, page 1", 16000, [](word) { random_planes(); }},
    {"every index in turn", 0, every_index_in_turn},
    {"last row ending at the top of the planes", word(65536 - 80 * 200), every_index_in_turn},
    {"rows wrapping round the planes", 65500, [](word) { random_planes(); }},
    {"odd start address", 4321, every_index_in_turn},
};

std::vector<std::uint32_t> host_picture(bool vector) {
    pc::use_vector_line(vector);
    std::vector<std::uint32_t> rgb;
    int w, h;
    pc::displayed_rgb32(rgb, w, h);
    return rgb;
}

TEST_F(PictureLines, TheVectorLineDrawsThePlainPictureToTheBit) {
    if (!pc::vector_line()) GTEST_SKIP() << "this processor has no vector line";
    for (const Palette& palette : palettes) {
        for (const Picture& picture : pictures) {
            pc::reset();
            rng.seed(picture.start);
            unchained_13h();
            picture.fill(picture.start);
            palette.set();
            show(picture.start);
            wait_retrace();
            const std::vector<std::uint32_t> plain = host_picture(false), vector = host_picture(true);
            ASSERT_EQ(vector.size(), plain.size());
            std::size_t wrong = 0, first = 0;
            for (std::size_t i = plain.size(); i-- > 0;)
                if (vector[i] != plain[i]) ++wrong, first = i;
            EXPECT_EQ(wrong, 0u) << palette.name << ", " << picture.name << ": first at pixel " << first % 320 << ","
                                 << first / 320;
        }
    }
}

// The drawing the vector line stands in for is itself the card's picture:
// the indices through the DAC.
TEST_F(PictureLines, ThePlainLineIsTheShownIndicesThroughTheDac) {
    unchained_13h();
    rng.seed(5);
    every_index_in_turn(0);
    palettes[1].set();
    wait_retrace();
    std::vector<byte> px;
    int w, h;
    pc::displayed(px, w, h);
    const auto colours = pc::displayed_colours();
    const std::vector<std::uint32_t> plain = host_picture(false);
    ASSERT_EQ(plain.size(), px.size());
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < px.size(); ++i) wrong += plain[i] != colours[px[i]];
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
