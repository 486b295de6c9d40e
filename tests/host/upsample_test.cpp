// The window's sound device at twice the machine's rate: every machine
// sample kept, a mean with the one before between, carried across calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/sdl/upsample.h"

namespace {

using Samples = std::vector<std::int8_t>;

TEST(UpsampleTwice, EachSampleFollowsItsMeanWithTheOneBefore) {
    struct Case {
        const char* what;
        std::int8_t before;
        Samples in, out;
    };
    const Case cases[] = {
        {"silence stays silent", 0, {0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"a rise from the last sample of the call before", 10, {20, 40}, {15, 20, 30, 40}},
        {"a fall through zero", 6, {-6, -20}, {0, -6, -13, -20}},
        {"the extremes, the mean rounded down", -128, {127, -128, 127}, {-1, 127, -1, -128, -1, 127}},
        {"odd sums", 0, {1, 2, -1}, {0, 1, 1, 2, 0, -1}},
    };
    for (const Case& c : cases) {
        Samples out(2 * c.in.size(), 99);
        std::int8_t before = c.before;
        host::upsample_twice(c.in.data(), int(c.in.size()), out.data(), before);
        EXPECT_EQ(out, c.out) << c.what;
        EXPECT_EQ(before, c.in.back()) << c.what << ": the next call goes on from the last sample";
    }
}

TEST(UpsampleTwice, APeriodCutInTwoSoundsAsOneWhole) {
    const Samples in = {3, -7, 100, -100, 50, 0, 1, -128};
    Samples whole(2 * in.size()), halves(2 * in.size());
    std::int8_t before = 0;
    host::upsample_twice(in.data(), int(in.size()), whole.data(), before);
    before = 0;
    host::upsample_twice(in.data(), 3, halves.data(), before);
    host::upsample_twice(in.data() + 3, int(in.size()) - 3, halves.data() + 6, before);
    EXPECT_EQ(halves, whole);
}

}  // namespace
