#include "label_layout.h"

#include <algorithm>

namespace content {

namespace {

bool free_at(const Box& b, const std::vector<Box>& taken, int W, int H) {
    if (b.x < 0 || b.y < 0 || b.x + b.w > W || b.y + b.h > H) return false;
    return std::none_of(taken.begin(), taken.end(), [&b](const Box& t) { return t.overlaps(b); });
}

Box place_one(const Box& cut, int w, int h, const std::vector<Box>& taken, int W, int H) {
    const int x_in = std::clamp(cut.x, 0, std::max(0, W - w));
    // Rows from the nearest outward, above the cut first; columns along the
    // cut, then from the picture's left edge.
    for (int away = 0; away <= H / h; ++away) {
        for (int row : {cut.y - 1 - h - away * h, cut.y + cut.h + 1 + away * h}) {
            for (int x = x_in; x <= W - w; x += std::max(1, h)) {
                const Box b{x, row, w, h};
                if (free_at(b, taken, W, H)) return b;
                if (x > cut.x + cut.w) break;
            }
        }
    }
    for (int y = 0; y + h <= H; y += h)
        for (int x = 0; x + w <= W; x += h)
            if (free_at({x, y, w, h}, taken, W, H)) return {x, y, w, h};
    return {x_in, std::clamp(cut.y, 0, std::max(0, H - h)), w, h};  // a full sheet: the name may cover another
}

}  // namespace

std::vector<Box> place_labels(const std::vector<Box>& cuts, const std::vector<int>& widths, int h, int W, int H) {
    std::vector<Box> placed;
    for (size_t i = 0; i < cuts.size(); ++i) placed.push_back(place_one(cuts[i], widths[i], h, placed, W, H));
    return placed;
}

}  // namespace content
