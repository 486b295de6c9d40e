// mouse01: level 1's two 32 by 32 cursors along the top of the picture.
// Each is centred on the hot spot its changecur offsets name: cursor 0,
// the cross-hair, at (15, 11); cursor 1, the automatic-fire sight, at (17, 11).
#include <cmath>

#include "content/lib/outline.h"
#include "content/lib/registry.h"
#include "level1.h"

namespace level1 {

namespace {

void ring(Image& layer, int cx, int cy, double r, uint8_t c) {
    for (int y = cy - int(r) - 1; y <= cy + int(r) + 1; ++y)
        for (int x = cx - int(r) - 1; x <= cx + int(r) + 1; ++x)
            if (std::abs(std::hypot(x - cx, y - cy) - r) < 0.5) layer.set(x, y, c);
}

// Four arms from 'from' to 'to' pixels off the hot spot.
void arms(Image& layer, int cx, int cy, int from, int to, uint8_t c) {
    layer.line(cx - to, cy, cx - from, cy, c);
    layer.line(cx + from, cy, cx + to, cy, c);
    layer.line(cx, cy - to, cx, cy - from, c);
    layer.line(cx, cy + from, cx, cy + to, c);
}

void crosshair(Image& img, int cx, int cy) {
    Image layer;
    ring(layer, cx, cy, 6, AIM + 3);
    arms(layer, cx, cy, 3, 10, AIM + 3);
    layer.set(cx, cy, AIM + 2);
    content::outline(layer, INK);
    content::overlay(img, layer);
}

void autofire_sight(Image& img, int cx, int cy) {
    Image layer;
    ring(layer, cx, cy, 9, YELLOW);
    ring(layer, cx, cy, 4, ORANGE);
    arms(layer, cx, cy, 2, 6, ORANGE);
    // Ticks on the diagonals tell it apart at a glance.
    for (int s : {-1, 1})
        for (int t : {-1, 1}) layer.line(cx + s * 5, cy + t * 5, cx + s * 8, cy + t * 8, YELLOW);
    layer.set(cx, cy, RED_LIGHT);
    content::outline(layer, INK);
    content::overlay(img, layer);
}

}  // namespace

CONTENT_MAKER(mouse01) {
    Image img = canvas();
    crosshair(img, 15, 11);
    autofire_sight(img, 32 + 17, 11);
    out.picture("mouse01", img);
}

}  // namespace level1
