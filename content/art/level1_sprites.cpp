// sprite01: everything level 1 cuts for loadmon, each picture in its cut
// rectangle: marmots and their hit pictures, the eight burrow mounds, the sun,
// the drifting balloon and the two pop-up bonuses.
#include <cmath>
#include <stdexcept>
#include <string>

#include "content/lib/outline.h"
#include "content/lib/pixmap.h"
#include "content/lib/registry.h"
#include "game/leveldata.h"
#include "level1.h"

namespace level1 {

namespace {

using leveldata::piece;

// A smiling sun: a round face inside a ring of pointed rays.
void sun(Image& img, const piece& p) {
    Image layer;
    const double cx = p.x + (p.w - 1) / 2.0, cy = p.y + (p.h - 1) / 2.0;
    constexpr double pi = 3.14159265358979;
    constexpr int rays = 12;
    const double r_face = 10.5, r_tip = p.h / 2.0 - 1.5;
    for (int y = p.y; y < p.y + p.h; ++y)
        for (int x = p.x; x < p.x + p.w; ++x) {
            double dx = x - cx, dy = y - cy, r = std::hypot(dx, dy);
            double a = std::atan2(dy, dx) * rays / (2 * pi) + 0.5;
            double spike = 1.0 - 2.0 * std::abs(a - std::floor(a) - 0.5);  // 1 at a ray's axis
            if (r <= r_face) {
                layer.set(x, y, r > r_face - 1.5 ? SUN_DEEP : SUN);
            } else if (r <= r_face + 1 + (r_tip - r_face - 1) * spike * spike) {
                layer.set(x, y, spike > 0.75 ? SUN_RAY : SUN_DEEP);
            }
        }
    content::outline(layer, SUN_EDGE);
    // The face.
    const int fx = int(cx), fy = int(cy);
    layer.fill_rect(fx - 5, fy - 5, 3, 2, SUN_SHINE);
    layer.fill_rect(fx - 4, fy - 3, 2, 3, INK);
    layer.fill_rect(fx + 3, fy - 3, 2, 3, INK);
    layer.set(fx - 4, fy - 3, SUN_SHINE);
    layer.set(fx + 3, fy - 3, SUN_SHINE);
    layer.fill_rect(fx - 7, fy + 1, 3, 2, SUN_CHEEK);
    layer.fill_rect(fx + 5, fy + 1, 3, 2, SUN_CHEEK);
    for (int i = -4; i <= 4; ++i)
        layer.set(fx + i, fy + 3 + (std::abs(i) < 3 ? 1 : 0) - (std::abs(i) == 4 ? 1 : 0), INK);
    content::overlay(img, layer);
}

// The index goes straight into the tables, so it must stay within 0 to 5 for monstre and 0 to 2
// for bonus.
const char* pix_name(const piece& p) {
    using leveldata::tableau;
    static const char* monstres[6] = {"marmot0", "marmot1", "marmot2", "hit0", "hit1", "hit2"};
    static const char* bonuses[3] = {"balloon", "gift", "bullet"};
    if (p.dest == tableau::monstre) return monstres[p.index];
    if (p.dest == tableau::bonus) return bonuses[p.index];
    return nullptr;
}

}  // namespace

CONTENT_MAKER(sprite01) {
    Image img = canvas();
    const content::PixSheet sheet = content::load_pix(out.source_dir + "/pix/level1.pix");
    for (const piece& p : leveldata::sprite01) {
        if (p.dest == leveldata::decor) {
            // The bank is drawn at its screen place, then moved to its cut; ecran01 overlays the
            // same drawing, so both match.
            img.blit(scenery_piece(p), p.px, p.py, p.w, p.h, p.x, p.y);
        } else if (p.dest == leveldata::soleil) {
            sun(img, p);
        } else {
            const content::PixMap& m = content::pix(sheet, pix_name(p));
            if (m.w != p.w || m.h != p.h)
                throw std::runtime_error(m.where + ": '" + pix_name(p) + "' is " + std::to_string(m.w) + "x" +
                                         std::to_string(m.h) + ", its cut is " + std::to_string(p.w) + "x" +
                                         std::to_string(p.h));
            content::draw_pix(img, m, p.x, p.y);
        }
    }
    // Reached only if every size matched, as a mismatch throws first.
    out.picture("sprite01", img);
}

}  // namespace level1
