// Where the names of a sheet's cut rectangles go on its contact sheet: near
// their cut, inside the picture, never over another name.
#pragma once
#include <vector>

namespace content {

struct Box {
    int x, y, w, h;
    bool overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// One place per cut, for a name of widths[i] by 'h' pixels on a picture of
// W by H: above the cut's left corner where there is room, else below it,
// else further along or further off, the first spot free of the names
// placed before it.
std::vector<Box> place_labels(const std::vector<Box>& cuts, const std::vector<int>& widths, int h, int W, int H);

}  // namespace content
