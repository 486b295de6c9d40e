// The fixture of the library tests: a freshly reset machine in the unchained
// mode, and video memory read back pixel by pixel.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "modexlib/modexlib.h"
#include "pc/machine/host.h"
#include "pc/machine/machine.h"

// All four planes, plane p at p * 65536.
using memory = std::vector<byte>;

inline memory video_memory() {
    memory m(4 * 65536);
    for (int p = 0; p < 4; ++p) {
        std::copy_n(pc::plane(p), 65536, m.begin() + p * 65536);
    }
    return m;
}

inline std::size_t pixel_index(word pg, int x, int y) {
    return std::size_t(x & 3) * 65536 + word(pg + 80 * y + (x >> 2));
}

inline byte pixel(word pg, int x, int y) { return pc::plane(x & 3)[word(pg + 80 * y + (x >> 2))]; }

// Names the first differing plane and address instead of dumping 256 KB.
inline ::testing::AssertionResult same_memory(const memory& actual, const memory& expected) {
    std::size_t differences = 0, first = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i] && differences++ == 0) first = i;
    }
    if (differences == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences << " bytes differ, first in plane " << first / 65536
                                         << " at address " << first % 65536 << ": " << int(actual[first])
                                         << " instead of " << int(expected[first]);
}

// The DAC as each vertical retrace finds it, for as long as it is installed.
class DacAtRetrace : public pc::Host {
public:
    DacAtRetrace() { pc::set_host(this); }
    ~DacAtRetrace() override { pc::set_host(nullptr); }
    void retrace(std::uint64_t) override {
        frames.emplace_back();
        std::copy_n(pc::dac(), 768, frames.back().begin());
    }
    std::vector<std::array<byte, 768>> frames;
};

class Modex : public ::testing::Test {
protected:
    void SetUp() override {
        pc::reset();
        init_modex();
        vpage = 0;
    }
};
