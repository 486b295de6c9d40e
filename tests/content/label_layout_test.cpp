// The names on the contact sheets: each near its cut, inside the sheet,
// none over another, on every sheet the game cuts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/lib/label_layout.h"
#include "content/sheet_cuts.h"

namespace {

using content::Box;

void expect_apart_and_inside(const std::vector<Box>& at, int W, int H) {
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_TRUE(at[i].x >= 0 && at[i].y >= 0 && at[i].x + at[i].w <= W && at[i].y + at[i].h <= H) << "name " << i;
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(at[i].overlaps(at[j])) << "names " << j << " and " << i;
    }
}

TEST(ContactLabels, SitAboveTheirCutOrBelowItWhenThereIsNoRoom) {
    const std::vector<Box> at = content::place_labels({{40, 40, 30, 30}, {100, 2, 30, 30}}, {50, 50}, 10, 320, 200);
    EXPECT_EQ(at[0].x, 40);
    EXPECT_EQ(at[0].y + at[0].h, 39);
    EXPECT_EQ(at[1].x, 100);
    EXPECT_EQ(at[1].y, 33);
}

TEST(ContactLabels, MoveAlongWhenANeighboursNameTakesTheirPlace) {
    // Two cuts side by side whose names are wider than the cuts.
    const std::vector<Box> at = content::place_labels({{40, 40, 20, 20}, {62, 40, 20, 20}}, {60, 60}, 10, 320, 200);
    expect_apart_and_inside(at, 320, 200);
    EXPECT_LT(std::abs(at[1].y - 40), 40);  // still beside its cut
}

TEST(ContactLabels, NeverCoverEachOtherOnAnySheet) {
    constexpr int scale = 3, font_w = 8, h = 10;
    for (const auto& [sheet, cuts] : sheets::all_cuts()) {
        SCOPED_TRACE(sheet);
        std::vector<Box> boxes;
        std::vector<int> widths;
        for (const sheets::Cut& c : cuts) {
            boxes.push_back({c.x * scale - 1, c.y * scale - 1, c.w * scale + 2, c.h * scale + 2});
            widths.push_back(int(c.name.size()) * font_w + 2);
        }
        expect_apart_and_inside(content::place_labels(boxes, widths, h, 320 * scale, 200 * scale), 320 * scale,
                                200 * scale);
    }
}

}  // namespace
