// The window's one-pass scaling against the two passes it stands for:
// nearest-neighbour enlargement by the sharp factor, then linear filtering
// at each output pixel's centre, clamped at the edges; and, to the bit,
// against the pass as it was first written.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "host/sdl/smooth_scaler.h"

namespace {

int channel(std::uint32_t c, int shift) { return int(c >> shift & 0xFF); }

// Where output pixel i of d samples the n * k texels: the first texel and
// the share of the next, clamped at the edges.
double sample(int i, int d, int texels, int& t0, int& t1) {
    double u = std::clamp((i + 0.5) * texels / d - 0.5, 0.0, double(texels - 1));
    t0 = int(u);
    t1 = std::min(t0 + 1, texels - 1);
    return u - t0;
}

// A random picture: indices and colours.
struct Card {
    int w, h;
    std::vector<std::uint8_t> indices;
    std::array<std::uint32_t, 256> colours;
    Card(int w, int h, unsigned seed) : w(w), h(h), indices(std::size_t(w) * h) {
        std::mt19937 random(seed);
        for (auto& c : colours) c = random() & 0xFFFFFF;
        for (auto& i : indices) i = std::uint8_t(random());
    }
    host::Picture picture() const { return {indices.data(), colours.data(), w, h}; }
    std::uint32_t rgb(int x, int y) const { return colours[indices[std::size_t(y) * w + x]]; }
};

// Both passes as written, in exact arithmetic.
std::vector<std::uint32_t> two_passes(const Card& in, int dw, int dh) {
    const int k = host::sharp_factor(in.w, in.h, dw, dh);
    auto sharp = [&](int tx, int ty) { return in.rgb(tx / k, ty / k); };
    std::vector<std::uint32_t> out(std::size_t(dw) * dh);
    for (int y = 0; y < dh; ++y) {
        int y0, y1;
        double fy = sample(y, dh, in.h * k, y0, y1);
        for (int x = 0; x < dw; ++x) {
            int x0, x1;
            double fx = sample(x, dw, in.w * k, x0, x1);
            std::uint32_t pixel = 0;
            for (int shift : {0, 8, 16}) {
                double top = channel(sharp(x0, y0), shift) * (1 - fx) + channel(sharp(x1, y0), shift) * fx;
                double bottom = channel(sharp(x0, y1), shift) * (1 - fx) + channel(sharp(x1, y1), shift) * fx;
                pixel |= std::uint32_t(std::lround(top * (1 - fy) + bottom * fy)) << shift;
            }
            out[std::size_t(y) * dw + x] = pixel;
        }
    }
    return out;
}

// The pass as first written, a pixel at a time: each axis's weight of 256
// rounded, across then down, each channel's sum cut to 8 bits.
std::vector<std::uint32_t> as_first_written(const Card& in, int dw, int dh) {
    const int k = host::sharp_factor(in.w, in.h, dw, dh);
    struct Tap {
        int at, weight;
    };
    auto tap = [&](int i, int n, int d) {
        int t0, t1;
        double f = sample(i, d, n * k, t0, t1);
        int weight = t0 / k == t1 / k ? 0 : int(std::lround(f * 256));
        return weight == 256 ? Tap{t1 / k, 0} : Tap{t0 / k, weight};
    };
    auto mix = [](std::uint32_t a, std::uint32_t b, int weight) {
        std::uint32_t pixel = 0;
        for (int shift : {0, 8, 16})
            pixel |= std::uint32_t((channel(a, shift) * (256 - weight) + channel(b, shift) * weight) >> 8) << shift;
        return pixel;
    };
    std::vector<std::uint32_t> out(std::size_t(dw) * dh);
    for (int y = 0; y < dh; ++y) {
        const Tap down = tap(y, in.h, dh);
        for (int x = 0; x < dw; ++x) {
            const Tap across = tap(x, in.w, dw);
            auto row = [&](int r) {
                return across.weight ? mix(in.rgb(across.at, r), in.rgb(across.at + 1, r), across.weight)
                                     : in.rgb(across.at, r);
            };
            out[std::size_t(y) * dw + x] = down.weight ? mix(row(down.at), row(down.at + 1), down.weight)
                                                       : row(down.at);
        }
    }
    return out;
}

constexpr std::uint32_t margin = 0xABCDEF;

// A framebuffer wider than the picture, as a letterboxed window's is.
struct Framebuffer {
    int dw, dh, pitch;
    std::vector<std::uint32_t> pixels;
    Framebuffer(int dw, int dh) : dw(dw), dh(dh), pitch(dw + 5), pixels(std::size_t(pitch) * dh, margin) {}
    std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * pitch + x]; }
    // The pixels that differ from 'want' (dw by dh), the margin not kept counted too.
    int wrong(const std::vector<std::uint32_t>& want) {
        int n = 0;
        for (int y = 0; y < dh; ++y) {
            for (int x = 0; x < dw; ++x) n += at(x, y) != want[std::size_t(y) * dw + x];
            for (int x = dw; x < pitch; ++x) n += at(x, y) != margin;
        }
        return n;
    }
};

struct Size {
    int w, h, dw, dh;
};

// clang-format off
const Size sizes[] = {
    {320, 200, 960, 720},    // the default window, 4:3
    {320, 200, 1280, 960},   // exactly 4 by 4.8
    {320, 200, 320, 200},    // the card's own size
    {320, 200, 640, 400},    // twice its size
    {320, 200, 1001, 751},   // odd sizes
    {320, 200, 800, 600},    // letterboxed in 1000 by 600
    {320, 200, 1365, 1024},  // pillarboxed, square pixels off
    {320, 200, 1280, 800},   // square pixels, a whole factor
    {640, 400, 960, 720},    // the VBE mode
    {320, 200, 200, 150},    // smaller than the card
    {320, 200, 120, 90},     // less than half
    {7, 5, 64, 31},
    {7, 5, 21, 15},          // three times, a width not a multiple of four
};
// clang-format on

class SmoothScalerTest : public ::testing::TestWithParam<Size> {};

TEST_P(SmoothScalerTest, GivesTheTwoPassesPicture) {
    const Size s = GetParam();
    const Card card(s.w, s.h, 7);
    Framebuffer fb(s.dw, s.dh);
    host::SmoothScaler scaler;
    const auto want = two_passes(card, s.dw, s.dh);
    for (int pass = 0; pass < 2; ++pass) {  // the second pass on the tables of the first
        scaler.scale(card.picture(), fb.pixels.data(), fb.pitch, s.dw, s.dh);
        int worst = 0;
        for (int y = 0; y < s.dh; ++y) {
            for (int x = 0; x < s.dw; ++x) {
                std::uint32_t got = fb.at(x, y), expected = want[std::size_t(y) * s.dw + x];
                ASSERT_EQ(got >> 24, 0u) << x << "," << y;
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(channel(got, shift) - channel(expected, shift)));
            }
            for (int x = s.dw; x < fb.pitch; ++x) ASSERT_EQ(fb.at(x, y), margin);
        }
        // weights of 1/256 and two truncations
        EXPECT_LE(worst, 2) << "pass " << pass;
    }
}

TEST_P(SmoothScalerTest, GivesThePictureOfThePassAsFirstWritten) {
    const Size s = GetParam();
    const Card card(s.w, s.h, 11);
    Framebuffer fb(s.dw, s.dh);
    host::SmoothScaler scaler;
    scaler.scale(card.picture(), fb.pixels.data(), fb.pitch, s.dw, s.dh);
    EXPECT_EQ(fb.wrong(as_first_written(card, s.dw, s.dh)), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmoothScalerTest, ::testing::ValuesIn(sizes));

// A flat picture stays flat: no seam where the pass blends two rows or columns.
TEST(SmoothScaler, KeepsAFlatPictureFlat) {
    Card card(320, 200, 1);
    std::fill(card.indices.begin(), card.indices.end(), 9);
    card.colours[9] = 0x123456;
    std::vector<std::uint32_t> out(960 * 720);
    host::SmoothScaler scaler;
    scaler.scale(card.picture(), out.data(), 960, 960, 720);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint32_t c) { return c == 0x123456; }));
}

}  // namespace
