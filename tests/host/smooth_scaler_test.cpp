// The window's one-pass scaling against the two passes it stands for:
// nearest-neighbour enlargement by the sharp factor, then linear filtering
// at each output pixel's centre, clamped at the edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "host/sdl/smooth_scaler.h"

namespace {

int channel(std::uint32_t c, int shift) { return int(c >> shift & 0xFF); }

// Both passes as written, in exact arithmetic.
std::vector<std::uint32_t> two_passes(const std::vector<std::uint32_t>& in, int w, int h, int dw, int dh) {
    const int k = host::sharp_factor(w, h, dw, dh);
    const int tw = w * k, th = h * k;
    auto sharp = [&](int tx, int ty) { return in[std::size_t(ty / k) * w + tx / k]; };
    auto sample = [&](int i, int d, int texels, int& t0, int& t1) {
        double u = std::clamp((i + 0.5) * texels / d - 0.5, 0.0, double(texels - 1));
        t0 = int(u);
        t1 = std::min(t0 + 1, texels - 1);
        return u - t0;
    };
    std::vector<std::uint32_t> out(std::size_t(dw) * dh);
    for (int y = 0; y < dh; ++y) {
        int y0, y1;
        double fy = sample(y, dh, th, y0, y1);
        for (int x = 0; x < dw; ++x) {
            int x0, x1;
            double fx = sample(x, dw, tw, x0, x1);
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

struct Size {
    int w, h, dw, dh;
};

class SmoothScalerTest : public ::testing::TestWithParam<Size> {};

TEST_P(SmoothScalerTest, GivesTheTwoPassesPicture) {
    const Size s = GetParam();
    std::mt19937 random(7);
    std::vector<std::uint32_t> in(std::size_t(s.w) * s.h);
    for (auto& c : in) c = random() & 0xFFFFFF;
    // written into a wider framebuffer, whose margin stays as it was
    const int pitch = s.dw + 5;
    std::vector<std::uint32_t> out(std::size_t(pitch) * s.dh, 0xABCDEF);
    host::SmoothScaler scaler;
    for (int pass = 0; pass < 2; ++pass) {  // the second pass on the tables of the first
        scaler.scale(in.data(), s.w, s.h, out.data(), pitch, s.dw, s.dh);
        const auto want = two_passes(in, s.w, s.h, s.dw, s.dh);
        int worst = 0;
        for (int y = 0; y < s.dh; ++y) {
            for (int x = 0; x < s.dw; ++x) {
                std::uint32_t got = out[std::size_t(y) * pitch + x], expected = want[std::size_t(y) * s.dw + x];
                ASSERT_EQ(got >> 24, 0u) << x << "," << y;
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(channel(got, shift) - channel(expected, shift)));
            }
            for (int x = s.dw; x < pitch; ++x) ASSERT_EQ(out[std::size_t(y) * pitch + x], 0xABCDEFu);
        }
        // weights of 1/256 and two truncations
        EXPECT_LE(worst, 2) << "pass " << pass;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmoothScalerTest,
                         ::testing::Values(Size{320, 200, 960, 720},   // the default window, 4:3
                                           Size{320, 200, 1280, 960},  // exactly 4 by 4.8
                                           Size{320, 200, 320, 200},   // the card's own size
                                           Size{320, 200, 1001, 751},  // odd sizes
                                           Size{640, 400, 960, 720},   // the VBE mode
                                           Size{320, 200, 200, 150},   // smaller than the card
                                           Size{7, 5, 64, 31}));

// A flat picture stays flat: no seam where the pass blends two rows or columns.
TEST(SmoothScaler, KeepsAFlatPictureFlat) {
    std::vector<std::uint32_t> in(320 * 200, 0x123456), out(960 * 720);
    host::SmoothScaler scaler;
    scaler.scale(in.data(), 320, 200, out.data(), 960, 960, 720);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint32_t c) { return c == 0x123456; }));
}

}  // namespace
