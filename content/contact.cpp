// Contact sheets: every picture of the data folder as a PNG three times its
// size, each cut rectangle outlined and named, cursor hot spots marked, so
// the art can be reviewed at a glance. Usage: contact <data dir> <out dir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/font.h"
#include "lib/label_layout.h"
#include "lib/pcxdecode.h"
#include "lib/rgbapng.h"
#include "sheet_cuts.h"

namespace {

constexpr int sheet_scale = 3;

using sheets::Cut;

using content::Rgba;

uint32_t rgb(int r, int g, int b) { return content::rgba(r, g, b); }

// On a sheet that is cut, value 0 is transparent: it shows as a dim checker.
Rgba enlarge(const content::Image& img, bool cut) {
    Rgba out{content::Image::W * sheet_scale, content::Image::H * sheet_scale, {}};
    out.px.resize(size_t(out.w) * out.h);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            uint8_t v = img.at(x / sheet_scale, y / sheet_scale);
            const content::Rgb& c = img.pal[v];
            uint32_t checker = ((x / 6 + y / 6) & 1) ? rgb(40, 40, 48) : rgb(24, 24, 30);
            out.px[size_t(y) * out.w + x] = cut && v == 0 ? checker : rgb(c.r, c.g, c.b);
        }
    return out;
}

void frame(Rgba& o, int x0, int y0, int x1, int y1, uint32_t c) {
    for (int x = x0; x <= x1; ++x) o.set(x, y0, c), o.set(x, y1, c);
    for (int y = y0; y <= y1; ++y) o.set(x0, y, c), o.set(x1, y, c);
}

int label_width(const content::Font& f, const std::string& text) { return int(text.size()) * f.w + 2; }

void label(Rgba& o, const content::Font& f, int x, int y, const std::string& text, uint32_t c) {
    int w = label_width(f, text);
    for (int j = 0; j < f.h + 2; ++j)
        for (int i = 0; i < w; ++i) o.set(x + i, y + j, rgb(0, 0, 0));
    for (size_t k = 0; k < text.size(); ++k) {
        const uint8_t* g = &f.glyphs[size_t(f.glyph_of(char32_t(uint8_t(text[k])))) * f.h];
        for (int j = 0; j < f.h; ++j)
            for (int i = 0; i < f.w; ++i)
                if (g[j] & (0x80 >> i)) o.set(x + 1 + int(k) * f.w + i, y + 1 + j, c);
    }
}

void draw_cuts(Rgba& o, const std::vector<Cut>& cuts, const content::Font& f) {
    static const uint32_t colours[] = {rgb(255, 60, 60),  rgb(60, 255, 90),  rgb(70, 160, 255),
                                       rgb(255, 230, 40), rgb(255, 80, 255), rgb(60, 255, 255)};
    for (size_t i = 0; i < cuts.size(); ++i) {
        const Cut& c = cuts[i];
        uint32_t col = colours[i % std::size(colours)];
        // The outline lies just outside the cut's pixels.
        frame(o, c.x * sheet_scale - 1, c.y * sheet_scale - 1, (c.x + c.w) * sheet_scale, (c.y + c.h) * sheet_scale,
              col);
        if (c.hot_x >= 0) {
            int hx = (c.x + c.hot_x) * sheet_scale + 1, hy = (c.y + c.hot_y) * sheet_scale + 1;
            for (int d = -4; d <= 4; ++d) o.set(hx + d, hy, col), o.set(hx, hy + d, col);
        }
    }
    // Names last, so no outline crosses them, each where no other name is.
    std::vector<content::Box> boxes;
    std::vector<int> widths;
    for (const Cut& c : cuts) {
        boxes.push_back({c.x * sheet_scale - 1, c.y * sheet_scale - 1, c.w * sheet_scale + 2, c.h * sheet_scale + 2});
        widths.push_back(label_width(f, c.name));
    }
    const std::vector<content::Box> at = content::place_labels(boxes, widths, f.h + 2, o.w, o.h);
    for (size_t i = 0; i < cuts.size(); ++i)
        label(o, f, at[i].x, at[i].y, cuts[i].name, colours[i % std::size(colours)]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data dir> <out dir>\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const std::string out_dir = argv[2];
    fs::create_directories(out_dir);
    const sheets::Sheets cuts = sheets::all_cuts();
    const content::Font font = content::load_font("alt-8x8");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(argv[1]) / "pcx"))
        if (e.path().extension() == ".pcx") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    int failures = 0;
    for (const fs::path& p : files) {
        content::Image img;
        std::string why;
        if (!content::decode_pcx(content::read_file(p.string()), img, why)) {
            std::fprintf(stderr, "contact: %s: %s\n", p.c_str(), why.c_str());
            ++failures;
            continue;
        }
        auto it = cuts.find(p.stem().string());
        Rgba o = enlarge(img, it != cuts.end());
        if (it != cuts.end()) draw_cuts(o, it->second, font);
        std::string png = out_dir + "/" + p.stem().string() + ".png";
        if (!content::write_png(png, o)) {
            std::fprintf(stderr, "contact: cannot write %s\n", png.c_str());
            ++failures;
        }
    }
    std::printf("contact sheets of %zu pictures in %s\n", files.size() - size_t(failures), out_dir.c_str());
    return failures ? 1 : 0;
}
