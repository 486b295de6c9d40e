// The cartoon marmots of levels 2-4: a head peeking over the rim of its
// hole, paws on the rim when there is room, and a hat per kind and level.
// Everything a risen marmot shows lies in its top 'visible' rows; the body
// below stays behind the scenery.
#include <algorithm>
#include <cmath>

#include "levels_common.h"

namespace lv {

namespace {

struct Body {
    double cx, hy, hrx, hry;  // head centre and radii
    double rim;               // the row of the hole's rim once risen
};

// Room the hat needs above the head, in rows.
double hat_room(Hat hat, int visible) {
    switch (hat) {
    case Hat::umbrella: return visible * 0.3;
    case Hat::sailor: return 2.8;
    case Hat::rainhat: return 2.5;
    case Hat::propeller: return 3.0;
    case Hat::aviator: return 1.0;
    default: return 1.5;
    }
}

Body lay_out(int w, const MarmotLook& look) {
    double room = hat_room(look.hat, look.visible) + (look.top - 1);
    double usable = look.visible - room - 0.5;  // head from 'room' to the rim
    double hrx = std::min((w - 3) * 0.45, usable * 0.7);
    double hry = std::min(hrx * 0.86, usable * 0.5);
    // The snorkel tube and the umbrella's shaft run on the right of the head.
    double cx = w / 2.0 - (look.hat == Hat::snorkel ? 1.5 : look.hat == Hat::umbrella ? w * 0.12 : 0.0);
    return Body{cx, room + hry + 0.5, hrx, hry, double(look.visible)};
}

void fur_ball(Image& l, double cx, double cy, double rx, double ry, double base) {
    shade_ellipse(l, cx, cy, rx, ry, FUR, base, 2.4);
}

void draw_body(Image& l, int w, int h, const Body& b) {
    // Shoulders and belly below the head, down to the picture's bottom edge.
    double brx = std::min(w / 2.0 - 1.2, b.hrx * 1.25);
    double top = b.hy + b.hry * 0.5;
    fur_ball(l, b.cx, top + (h - top) * 0.75, brx, (h - top) * 0.85, 3.2);
    fill_ellipse(l, b.cx, top + (h - top) * 0.85, brx * 0.55, (h - top) * 0.7, CREAM(2));
}

void draw_ears(Image& l, const Body& b) {
    for (int s : {-1, 1}) {
        double ex = b.cx + s * b.hrx * 0.72, ey = b.hy - b.hry * 0.78;
        double r = std::max(1.4, b.hrx * 0.26);
        fur_ball(l, ex, ey, r, r, 2.5);
        if (r > 1.8) fill_ellipse(l, ex, ey + 0.3, r * 0.5, r * 0.5, CREAM(0));
    }
}

void draw_head(Image& l, const Body& b) {
    fur_ball(l, b.cx, b.hy, b.hrx, b.hry, 4.0);
    // Light muzzle and cheeks.
    fill_ellipse(l, b.cx, b.hy + b.hry * 0.5, b.hrx * 0.56, b.hry * 0.36, CREAM(3));
    fill_ellipse(l, b.cx - b.hrx * 0.12, b.hy + b.hry * 0.4, b.hrx * 0.28, b.hry * 0.16, CREAM(5));
}

void draw_eyes(Image& l, const Body& b, bool hit) {
    double ey = b.hy - b.hry * (b.hrx < 6.5 ? 0.05 : 0.18), dx = std::max(1.6, b.hrx * 0.40);
    double r = std::max(1.0, b.hrx * 0.22);
    for (int s : {-1, 1}) {
        int x = int(std::floor(b.cx + s * dx)), y = int(std::floor(ey));
        if (hit) {
            int k = r >= 1.6 ? 2 : 1;
            l.line(x - k, y - k, x + k, y + k, INK);
            l.line(x - k, y + k, x + k, y - k, INK);
            continue;
        }
        fill_ellipse(l, b.cx + s * dx, ey, r, r * 1.15, WHITE);
        // Pupils look at the player; the larger eyes get a glint.
        l.set(x, y, INK);
        if (r >= 1.6) {
            l.set(x, y + 1, INK);
            l.set(x + (s < 0 ? 1 : 0), y, INK);
            l.set(x + (s < 0 ? 1 : 0), y + 1, INK);
        }
    }
}

void draw_mouth(Image& l, const Body& b, bool hit) {
    double ny = b.hy + b.hry * 0.22;
    double nr = std::max(1.0, b.hrx * 0.2);
    fill_ellipse(l, b.cx, ny, nr * 1.2, nr * 0.8, FUR(0));
    l.set(int(std::floor(b.cx - nr * 0.4)), int(std::floor(ny - nr * 0.3)), FUR(3));
    double my = ny + nr * 0.8 + 0.6;
    int x = int(std::floor(b.cx)), y = int(std::floor(my));
    if (hit) {
        // Open in a daze, tongue out.
        fill_ellipse(l, b.cx, my + 1.0, nr * 1.1, nr * 0.9 + 0.4, INK);
        fill_ellipse(l, b.cx + 0.5, my + 1.8, nr * 0.8, nr * 0.6, RED(5));
        return;
    }
    // The two big front teeth of a marmot.
    int th = b.hrx >= 6 ? 2 : 1;
    l.fill_rect(x - 1, y, 2, th + 1, WHITE);
    if (b.hrx >= 5) l.set(x, y + th, GREY(5));
}

void draw_paws(Image& l, const Body& b, int w) {
    if (b.rim - (b.hy + b.hry) < 2.5) return;  // no room above the rim
    for (int s : {-1, 1}) {
        double px = b.cx + s * std::min(w / 2.0 - 3.0, b.hrx * 0.85), py = b.rim - 1.6;
        shade_ellipse(l, px, py, 2.6, 1.9, FUR, 3.0, 1.5);
        for (int k = -1; k <= 1; ++k) l.set(int(std::floor(px)) + k, int(std::floor(py + 1.4)), CREAM(4));
    }
}

void draw_stars(Image& l, int w, const Body& b) {
    // Dizzy stars beside the head.
    for (int s : {-1, 1}) {
        int x = int(std::floor(b.cx + s * (b.hrx + 0.5))), y = int(std::floor(b.hy - b.hry * 0.9));
        x = std::clamp(x, 2, w - 3);
        y = std::max(y, 2);
        l.set(x, y, GOLD(6));
        l.set(x - 1, y, GOLD(4));
        l.set(x + 1, y, GOLD(4));
        l.set(x, y - 1, GOLD(4));
        l.set(x, y + 1, GOLD(4));
    }
}

// Hit, the mask has slipped up to the forehead and shows the dazed eyes.
void draw_snorkel(Image& l, const Body& b, bool hit) {
    double ey = b.hy - b.hry * (hit ? 0.78 : 0.18);
    double hw = b.hrx * 0.98;
    fill_polygon(l, {{b.cx - hw, ey - 2.6}, {b.cx + hw, ey - 2.6}, {b.cx + hw, ey + 2.4}, {b.cx - hw, ey + 2.4}},
                 STEEL(1));
    fill_polygon(
        l, {{b.cx - hw + 1, ey - 1.6}, {b.cx + hw - 1, ey - 1.6}, {b.cx + hw - 1, ey + 1.4}, {b.cx - hw + 1, ey + 1.4}},
        STEEL(5));
    l.set(int(b.cx - hw + 1.5), int(ey - 1.2), WHITE);
    l.set(int(b.cx - hw + 2.5), int(ey - 1.2), STEEL(7));
    // The tube runs up past the right ear, orange with a white tip.
    double tx = b.cx + b.hrx + 1.4;
    thick_line(l, {b.cx + b.hrx * 0.4, b.hy + b.hry * 0.55}, {tx, b.hy + b.hry * 0.2}, 1.6, ORANGE(4));
    thick_line(l, {tx, b.hy + b.hry * 0.2}, {tx, 1.2}, 2.0, ORANGE(5));
    l.set(int(tx - 0.5), 1, WHITE);
}

void draw_sailor_cap(Image& l, const Body& b) {
    double top = b.hy - b.hry;
    fill_ellipse(l, b.cx, top + 0.2, b.hrx * 0.95, 1.7, GREY(7));
    fill_ellipse(l, b.cx - 1, top - 0.3, b.hrx * 0.6, 0.8, WHITE);
    l.fill_rect(int(std::floor(b.cx - b.hrx * 0.75)), int(std::floor(top + 1.4)), int(b.hrx * 1.5) + 1, 1, STEEL(2));
    fill_ellipse(l, b.cx, top - 1.6, 1.5, 1.2, RED(4));  // the red pompom
}

void draw_rain_hat(Image& l, const Body& b) {
    double top = b.hy - b.hry;
    shade_ellipse(l, b.cx, top + 1.6, b.hrx * 0.8, 2.6, GOLD, 4.5, 1.5);
    fill_ellipse(l, b.cx + 0.5, top + 3.0, b.hrx * 1.25, 1.3, GOLD(3));
    l.fill_rect(int(std::floor(b.cx - b.hrx * 1.15)), int(std::floor(top + 3.0)), int(b.hrx * 2.3), 1, GOLD(2));
}

void draw_aviator(Image& l, const Body& b) {
    // Leather cap over the crown, ear flaps down the cheeks, goggles up.
    Image cap;
    shade_ellipse(cap, b.cx, b.hy, b.hrx + 0.4, b.hry + 0.4, FUR, 1.2, 1.2);
    for (int y = 0; y < Image::H; ++y)
        for (int x = 0; x < 64; ++x)
            if (cap.at(x, y) && y + 0.5 < b.hy - b.hry * 0.25) l.set(x, y, cap.at(x, y));
    for (int s : {-1, 1})
        fill_ellipse(l, b.cx + s * b.hrx * 0.92, b.hy + b.hry * 0.05, b.hrx * 0.2, b.hry * 0.5, FUR(1));
    double gy = b.hy - b.hry * 0.62;
    l.fill_rect(int(std::floor(b.cx - b.hrx)), int(std::floor(gy)), int(b.hrx * 2) + 1, 1, INK);
    for (int s : {-1, 1}) {
        fill_ellipse(l, b.cx + s * b.hrx * 0.42, gy + 0.4, b.hrx * 0.3, b.hrx * 0.26, GREY(1));
        fill_ellipse(l, b.cx + s * b.hrx * 0.42, gy + 0.4, b.hrx * 0.2, b.hrx * 0.16, STEEL(6));
    }
}

void draw_scarf(Image& l, int w, const Body& b) {
    double y = b.hy + b.hry - 0.4;
    fill_ellipse(l, b.cx, y + 1.0, b.hrx * 0.95, 1.8, RED(4));
    fill_polygon(l, {{b.cx + 2, y}, {w - 1.5, y + 2.0}, {w - 2.5, y + 4.5}, {b.cx + 1, y + 2.5}}, RED(3));
}

void draw_propeller(Image& l, const Body& b) {
    double top = b.hy - b.hry;
    Image cap;
    fill_ellipse(cap, b.cx, top + 2.2, b.hrx * 0.78, 2.4, RED(4));
    for (int y = 0; y < Image::H; ++y)
        for (int x = 0; x < 64; ++x)
            if (cap.at(x, y) && y + 0.5 < top + 2.4) l.set(x, y, x + 0.5 < b.cx ? RED(4) : STEEL(4));
    int px = int(std::floor(b.cx)), py = int(std::floor(top - 0.6));
    l.set(px, py, GREY(3));
    l.fill_rect(px - 3, py - 1, 3, 1, GOLD(5));
    l.fill_rect(px + 1, py - 1, 3, 1, GOLD(3));
    l.set(px, py - 1, GREY(2));
}

void draw_umbrella(Image& l, int w, const Body& b, bool hit) {
    double cx = w / 2.0, ctop = 1.6, cbottom = b.hy - b.hry * 0.62;
    double rx = w / 2.0 - 1.6;
    // The shaft, right of the head, held by the right paw on the rim.
    double hx = b.cx + b.hrx + 1.8;
    thick_line(l, {hx, ctop + 1}, {hx, b.rim - 1.0}, 1.3, GREY(2));
    thick_line(l, {hx - 2.5, b.rim - 1.5}, {hx + 0.6, b.rim - 1.5}, 1.3, GREY(2));  // the crook
    if (hit) {
        // Blown inside out: the canopy opens upwards like a cup.
        fill_polygon(l,
                     {{cx - rx, ctop},
                      {cx - rx * 0.55, ctop + 2},
                      {cx, ctop + 3.5},
                      {cx + rx * 0.55, ctop + 2},
                      {cx + rx, ctop},
                      {cx + rx * 0.6, cbottom - 1},
                      {hx, cbottom},
                      {cx - rx * 0.6, cbottom - 1}},
                     RED(3));
        for (double t : {-0.6, -0.2, 0.2, 0.6})
            thick_line(l, {cx + t * rx, ctop + 2.6 - std::abs(t) * 2}, {hx + t * 3, cbottom - 0.5}, 1.0, GREY(2));
        return;
    }
    Image canopy;
    fill_ellipse(canopy, cx, cbottom, rx, cbottom - ctop, 1);
    for (int y = 0; y < int(cbottom); ++y)
        for (int x = 0; x < w; ++x) {
            if (!canopy.at(x, y)) continue;
            double a = std::atan2(cbottom - (y + 0.5), x + 0.5 - cx);  // 0 right, pi left
            int seg = int(a / (3.14159265 / 6));
            double lit = 0.5 + 0.5 * std::cos(a - 2.2);
            uint8_t c = seg % 2 ? (lit > 0.7 ? WHITE : GREY(6)) : RED(int(2 + lit * 3.5));
            l.set(x, y, c);
        }
    // Scalloped hem.
    for (int k = 0; k < 6; ++k) {
        double sx = cx - rx + (k + 0.5) * rx / 3;
        fill_ellipse(l, sx, cbottom, rx / 6, 1.0, 0);
    }
    l.set(int(cx), int(ctop) - 1, GREY(2));
}

}  // namespace

void draw_marmot(Image& sheet, int x, int y, int w, int h, const MarmotLook& look) {
    Image l;
    Body b = lay_out(w, look);
    draw_body(l, w, h, b);
    if (look.hat != Hat::aviator) draw_ears(l, b);
    draw_head(l, b);
    draw_eyes(l, b, look.hit);
    draw_mouth(l, b, look.hit);
    switch (look.hat) {
    case Hat::snorkel: draw_snorkel(l, b, look.hit); break;
    case Hat::sailor: draw_sailor_cap(l, b); break;
    case Hat::rainhat: draw_rain_hat(l, b); break;
    case Hat::aviator:
        draw_aviator(l, b);
        draw_scarf(l, w, b);
        break;
    case Hat::propeller: draw_propeller(l, b); break;
    case Hat::umbrella: draw_umbrella(l, w, b, look.hit); break;
    case Hat::none: break;
    }
    draw_paws(l, b, w);
    if (look.hit && look.hat != Hat::umbrella) draw_stars(l, w, b);
    // Keep one column and row free at the sides and top for the outline.
    for (int j = 0; j < Image::H; ++j)
        for (int i = 0; i < Image::W; ++i)
            if (i == 0 || i >= w - 1 || j < look.top || j >= h) l.set(i, j, 0);
    Image inked;
    ink_over(inked, l);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) sheet.set(x + i, y + j, inked.at(i, j));
}

}  // namespace lv
