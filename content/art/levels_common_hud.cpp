// The HUD sheets, the explosion strip, the crosshair and the bazooka of
// levels 2-4.
#include <algorithm>
#include <cmath>

#include "content/lib/lettering.h"
#include "content/lib/pixelscale.h"
#include "levels_common.h"

namespace lv {

namespace {

constexpr double pi = 3.14159265358979;

// Lettering style for HUD texts: a light-to-dark ramp, ink ring, shadow.
content::Lettering hud_style(Ramp ramp, int scale, int gap, bool smooth = true) {
    content::Lettering st;
    st.scale = scale;
    st.top = ramp(ramp.n - 1);
    st.bottom = ramp(1);
    st.outline = INK;
    st.shadow = INK;
    st.shadow_dx = 1;
    st.shadow_dy = 1;
    st.smooth = smooth;
    st.gap = gap;
    return st;
}

// Writes the text centred in the box, as large as it fits: the 8x14 font
// doubled when 'tall' allows, else the 8x8 font tripled or doubled (up to
// 'most' times), then both fonts plain. 'smooth' as in Lettering.
void fit_text(Image& img, const Rect& box, const std::string& text, Ramp ramp, bool tall = false, int most = 3,
              bool smooth = true) {
    struct Try {
        const content::Font* f;
        int scale;
    };
    std::vector<Try> tries;
    if (tall) tries.push_back({&font14(), 2});
    for (Try t : {Try{&alt_font8(), 3}, Try{&alt_font8(), 2}, Try{&font14(), 1}, Try{&alt_font8(), 1}})
        if (t.scale <= most) tries.push_back(t);
    for (const Try& t : tries) {
        content::Bitmap b = content::magnify(content::text_bitmap(*t.f, text, 1), t.scale, smooth);
        // Ink rows of the glyph cell: the fonts leave their last row(s) blank.
        int ink_h = b.h;
        while (ink_h > 0 && std::none_of(b.px.begin() + (ink_h - 1) * b.w, b.px.begin() + ink_h * b.w,
                                         [](uint8_t p) { return p != 0; }))
            --ink_h;
        if (b.w + 2 > box.w || ink_h + 3 > box.h) continue;
        int top = box.y + (box.h - ink_h - 1) / 2;
        content::draw_lettering(img, *t.f, box.x + box.w / 2, top, text, hud_style(ramp, t.scale, 1, smooth));
        return;
    }
}

// The digits at the 24-pixel pitch of levels 2-4.
void draw_digits(Image& img) {
    for (int d = 0; d < 10; ++d)
        content::draw_lettering(img, alt_font8(), 24 * d + 12, 1, std::string(1, char('0' + d)), hud_style(GOLD, 3, 0));
}

}  // namespace

void ribbon(Image& img, const Rect& r, Ramp cloth) {
    Image l;
    double x0 = r.x + 1, x1 = r.x + r.w - 1, y0 = r.y + 1, y1 = r.y + r.h - 1, notch = 3.0;
    double mid = (y0 + y1) / 2;
    fill_polygon(l, {{x0, y0}, {x1, y0}, {x1 - notch, mid}, {x1, y1}, {x0, y1}, {x0 + notch, mid}}, cloth(3));
    for (int y = int(y0); y < int(y1); ++y)
        for (int x = int(x0); x < int(x1); ++x)
            if (l.at(x, y)) {
                double t = (y + 0.5 - y0) / (y1 - y0);
                l.set(x, y, t < 0.18 ? cloth(5) : t > 0.82 ? cloth(1) : cloth(3));
            }
    // Folds at the tails.
    for (double fx : {x0 + notch + 2, x1 - notch - 3})
        for (int y = int(y0) + 1; y < int(y1) - 1; ++y) l.set(int(fx), y, cloth(2));
    ink_over(img, l);
}

void draw_bazooka(Image& img, int x, int y, int w, int h) {
    Image l;
    // Tube with a flared rear and a muzzle ring, olive drab, lit from above.
    double ty = y + 1 + h * 0.12, th = std::max(3.0, h * 0.5);
    int ring = std::max(2, w / 12);
    for (int j = 0; j < int(th); ++j) {
        double t = (j + 0.5) / th;
        l.fill_rect(x + 1 + ring, int(ty) + j, w - 2 - 2 * ring, 1, OLIVE(t < 0.25 ? 6 : t < 0.6 ? 4 : 2));
    }
    l.fill_rect(x + w - 1 - ring, int(ty) - 1, ring, int(th) + 2, OLIVE(1));
    l.fill_rect(x + 1, int(ty) - 1, ring, int(th) + 2, OLIVE(1));
    l.fill_rect(x + w - 1 - ring, int(ty), 1, int(th), RED(4));  // red band at the muzzle
    if (h >= 16) {
        // Sight on top, grip and trigger below, the name stencilled on.
        l.fill_rect(x + w / 3, int(ty) - 3, 3, 3, GREY(2));
        fill_polygon(l,
                     {{x + w * 0.55, ty + th},
                      {x + w * 0.55 + 5, ty + th},
                      {x + w * 0.55 + 2, y + h - 1.0},
                      {x + w * 0.55 - 2, y + h - 1.0}},
                     FUR(1));
        l.fill_rect(int(x + w * 0.55) - 4, int(ty + th), 1, 3, GREY(2));
        content::Lettering st = hud_style(GOLD, 1, 1);
        st.shadow = -1;
        st.outline = OLIVE(0);
        content::draw_lettering(l, alt_font8(), x + w / 2, int(ty + (th - 7) / 2), "BAZOOKA", st);
    } else {
        l.fill_rect(x + w / 2 - 1, int(ty + th), 2, y + h - 1 - int(ty + th), FUR(1));
    }
    ink_over(img, l);
}

void draw_rocket(Image& img, int x, int y, int w, int h) {
    Image l;
    double cx = x + w / 2.0, body = std::max(1.0, w / 2.0 - 2.0);
    double nose = y + 1 + std::max(2.0, h * 0.26), fins = y + h - 1 - std::max(2.0, h * 0.3);
    fill_polygon(l, {{cx - body, fins}, {x + 1.0, y + h - 1.0}, {x + w - 1.0, y + h - 1.0}, {cx + body, fins}}, RED(2));
    for (int j = int(nose); j < y + h - 1; ++j)
        for (int i = int(std::floor(cx - body)); i < int(std::ceil(cx + body)); ++i)
            l.set(i, j, i + 0.5 < cx ? GREY(7) : GREY(5));
    fill_polygon(l, {{cx, y + 0.5}, {cx + body + 0.3, nose + 0.5}, {cx - body - 0.3, nose + 0.5}}, RED(4));
    if (h >= 16) {
        l.fill_rect(int(std::floor(cx - body)), int(nose) + 3, int(std::lround(2 * body)), 1, RED(3));
        l.fill_rect(int(std::floor(cx - body)), y + h - 2, int(std::lround(2 * body)), 1, ORANGE(5));
    }
    ink_over(img, l);
}

void draw_explosions(Image& img) {
    const Rect at[5] = {{0, 0, 16, 14}, {20, 0, 25, 18}, {48, 0, 26, 20}, {76, 0, 45, 37}, {125, 0, 89, 63}};
    Rng rng(0xB0A5);
    for (int k = 0; k < 5; ++k) {
        const Rect& r = at[k];
        Image l;
        double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0, rx = r.w / 2.0 - 1.5, ry = r.h / 2.0 - 1.5;
        // Smoke puffs behind the fire in the larger pictures.
        if (k >= 3) {
            int puffs = k == 3 ? 7 : 11;
            for (int p = 0; p < puffs; ++p) {
                double a = 2 * pi * (p + rng.unit() * 0.5) / puffs, d = 0.62 + 0.12 * rng.unit();
                double pr = (k == 3 ? 0.28 : 0.3) * std::min(rx, ry) * (0.8 + 0.4 * rng.unit());
                double px = cx + std::cos(a) * rx * d, py = cy + std::sin(a) * ry * d;
                px = std::clamp(px, r.x + pr + 1, r.x + r.w - pr - 1);
                py = std::clamp(py, r.y + pr + 1, r.y + r.h - pr - 1);
                shade_ellipse(l, px, py, pr, pr, GREY, k == 4 ? 4.0 : 3.0, 2.0);
            }
        }
        // Spiky fire: red rim, orange, yellow, white-hot core.
        int spikes = 8 + 2 * k;
        std::vector<double> jitter(spikes * 2);
        for (double& j : jitter) j = 0.85 + 0.15 * rng.unit();
        double fire = k == 4 ? 0.7 : 1.0;
        const uint8_t layers[4] = {RED(3), ORANGE(4), GOLD(5), WHITE};
        const double size[4] = {1.0, 0.78, 0.55, 0.3};
        for (int s = 0; s < 4; ++s) {
            if (k == 0 && s == 3) continue;
            std::vector<Pt> star;
            for (int i = 0; i < spikes * 2; ++i) {
                double a = pi * i / spikes + 0.3 * k, rr = (i % 2 ? 0.6 : 1.0) * jitter[i] * size[s] * fire;
                star.push_back({cx + std::cos(a) * rx * rr, cy + std::sin(a) * ry * rr});
            }
            fill_polygon(l, star, layers[s]);
        }
        // Sparks and flying bits in the middle pictures.
        if (k >= 2)
            for (int p = 0; p < 4 + 2 * k; ++p) {
                double a = 2 * pi * rng.unit(), d = 0.75 + 0.2 * rng.unit();
                l.set(int(cx + std::cos(a) * rx * d), int(cy + std::sin(a) * ry * d), p % 2 ? GOLD(7) : ORANGE(6));
            }
        for (int j = 0; j < Image::H; ++j)
            for (int i = 0; i < Image::W; ++i)
                if (i <= r.x || i >= r.x + r.w - 1 || j <= r.y || j >= r.y + r.h - 1) l.set(i, j, 0);
        ink_over(img, l);
    }
}

void draw_crosshair(Image& img, uint8_t ring, uint8_t centre) {
    Image l;
    const double cx = 17.5, cy = 14.5;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d >= 6.2 && d <= 8.0) l.set(x, y, ring);
        }
    for (int k = 3; k <= 12; ++k)
        if (k < 6 || k > 8) {
            l.set(17 + k, 14, ring);
            l.set(17 - k, 14, ring);
            l.set(17, 14 + k, ring);
            l.set(17, 14 - k, ring);
        }
    l.set(17, 14, centre);
    ink_over(img, l);
}

void draw_hud(Image& img, int level) {
    const leveldata::chiffres& table = *leveldata::trouve_chiffres(int16_t(level));
    auto at = [&](int index) { return cut_of(table.hud, leveldata::chiffre, index); };
    draw_digits(img);
    Rect label = at(10);
    fit_text(img, {label.x, label.y, std::min(label.w, 96), label.h}, "SCORE", GOLD);  // 96 columns on screen
    fit_text(img, at(11), "BONUS !", GOLD, true);
    Rect b1 = at(12), b2 = at(13);
    ribbon(img, b1, RED);
    fit_text(img, {b1.x + 3, b1.y, b1.w - 6, b1.h}, "BRAVO!", GOLD, false, 2);
    ribbon(img, b2, RED);
    fit_text(img, {b2.x + 3, b2.y, b2.w - 6, b2.h}, "+25", GOLD, false, 2,
             false);  // smoothing would round the plus into a star
    if (table.nombre < 16) return;
    Rect gun = at(14), rocket = at(15);
    draw_bazooka(img, gun.x, gun.y, gun.w, gun.h);
    draw_rocket(img, rocket.x, rocket.y, rocket.w, rocket.h);
}

}  // namespace lv
