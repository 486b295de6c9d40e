// The desktop icon, made from the game's own pictures: level 1's marmot
// and its cross-hair, on a clear ground, at the usual icon sizes in whole
// multiples of the pixels. Usage: icon <data dir> <out dir>, writing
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
    // the marmot at the right, the cross-hair closing in from the left
    put(icon, marmots, m.x, m.y, m.w, m.h, side - m.w, side - m.h);
    put(icon, cursors, 0, 0, side, side, -7, -2);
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
