// The desktop icon, made from the game's own pictures: level 1's marmot
// coming out of its burrow with the cross-hair on its face, on a clear
// ground, at the usual icon sizes in whole multiples of the pixels. Usage: icon <data dir> <out dir>, writing
// <out dir>/<n>x<n>/apps/brumelt.png.
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/leveldata.h"
#include "lib/pcxdecode.h"
#include "lib/rgbapng.h"

namespace {

constexpr int side = 32;  // the cursor's square, in the game's pixels

bool load(const std::string& data, const char* name, content::Image& img) {
    std::string why;
    if (content::decode_pcx(content::read_file(data + "/pcx/" + name), img, why)) return true;
    std::fprintf(stderr, "icon: %s: %s\n", name, why.c_str());
    return false;
}

// Value 0 of a sheet is transparent, as the game draws it.
void put(content::Rgba& o, const content::Image& src, int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::uint8_t v = src.at(sx + x, sy + y)) {
                const content::Rgb& c = src.pal[v];
                o.set(dx + x, dy + y, content::rgba(c.r, c.g, c.b));
            }
}

// An ellipse of one colour of the sheet's palette; 'front' keeps only its lower half.
void oval(content::Rgba& o, const content::Image& pal_of, int cx, int cy, int rx, int ry, std::uint8_t c, bool front) {
    const content::Rgb& rgb = pal_of.pal[c];
    for (int y = cy - ry; y <= cy + ry; ++y)
        for (int x = cx - rx; x <= cx + rx; ++x) {
            const double u = (x - cx + 0.5) / rx, v = (y - cy + 0.5) / ry;
            if (u * u + v * v <= 1 && (!front || y >= cy)) o.set(x, y, content::rgba(rgb.r, rgb.g, rgb.b));
        }
}

// The entries of level 1's palette the burrow is drawn in.
constexpr std::uint8_t ink = 1, earth_dark = 73, earth = 76, earth_lit = 77, hole = 78;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data dir> <out dir>\n", argv[0]);
        return 2;
    }
    content::Image marmots, cursors;
    if (!load(argv[1], "sprite01.pcx", marmots) || !load(argv[1], "mouse01.pcx", cursors)) return 1;
    const leveldata::piece& m = leveldata::sprite01[0];  // the big marmot, standing
    content::Rgba icon{side, side, std::vector<std::uint32_t>(side * side, 0)};
    // The marmot in the middle, rising from the burrow's dark mouth (its
    // picture ends where the lip hides it), the cross-hair's centre (15, 11)
    // on its shoulder, the face left to see.
    const int mx = (side - m.w) / 2, rim = side - 5, my = rim + 1 - m.h;
    oval(icon, marmots, side / 2, rim, 14, 5, ink, false);
    oval(icon, marmots, side / 2, rim, 13, 4, earth_lit, false);
    oval(icon, marmots, side / 2, rim + 1, 11, 3, hole, false);
    put(icon, marmots, m.x, m.y, m.w, m.h, mx, my);
    oval(icon, marmots, side / 2, rim, 14, 5, ink, true);
    oval(icon, marmots, side / 2, rim, 13, 4, earth, true);
    oval(icon, marmots, side / 2, rim + 1, 12, 2, earth_dark, true);
    put(icon, cursors, 0, 0, side, side, mx + m.w - 6 - 15, my + 16 - 11);
    for (int k : {1, 2, 4, 8}) {
        const int n = side * k;
        content::Rgba big{n, n, std::vector<std::uint32_t>(std::size_t(n) * n)};
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) big.px[std::size_t(y) * n + x] = icon.px[(y / k) * side + x / k];
        const std::filesystem::path dir = std::filesystem::path(argv[2]) /
                                          (std::to_string(n) + "x" + std::to_string(n)) / "apps";
        std::filesystem::create_directories(dir);
        if (!content::write_png((dir / "brumelt.png").string(), big)) {
            std::fprintf(stderr, "icon: cannot write %s\n", (dir / "brumelt.png").c_str());
            return 1;
        }
    }
    return 0;
}
