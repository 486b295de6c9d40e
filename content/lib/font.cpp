/*
 * Turns UTF-8 text into pixels from a gzipped PSF1 console font. load_font unpacks the file,
 * checks it and fills a Font with glyph rows and, if present, a Unicode table. draw_text decodes
 * the string to code points, looks each up with glyph_of and sets the glyph's bits in an Image.
 * Width and centring count the same code points, so they agree with what is drawn.
 */
#include "font.h"

#include <zlib.h>

#include <stdexcept>

namespace content {

namespace {

// A read error ends the loop just as the end of the file does, so load_font checks the length of
// what comes back.
std::vector<uint8_t> gunzip_file(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) throw std::runtime_error(path + ": cannot open (is Debian's console-data installed?)");
    std::vector<uint8_t> out;
    uint8_t buf[4096];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
    gzclose(f);
    return out;
}

}  // namespace

std::vector<char32_t> decode_utf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        char32_t cp;
        int extra;
        // clang-format off
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else { cp = c & 0x07; extra = 3; }
        // clang-format on
        ++i;
        // Each further byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9. A sequence
        // cut off by the end of the string yields the bits gathered so far.
        for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (s[i] & 0x3F);
        out.push_back(cp);
    }
    return out;
}

int Font::glyph_of(char32_t c) const {
    // With a table, an unlisted character becomes the font's question mark, or glyph 0 if that is
    // unlisted too.
    if (!unicode.empty()) {
        auto it = unicode.find(c);
        if (it != unicode.end()) return it->second;
        auto q = unicode.find(U'?');
        return q == unicode.end() ? 0 : q->second;
    }
    return c < 128 ? int(c) : '?';
}

Font load_font(const std::string& name) {
    std::string path = "/usr/share/consolefonts/" + name + ".psf.gz";
    std::vector<uint8_t> d = gunzip_file(path);
    if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04) throw std::runtime_error(path + ": not a PSF1 font");
    Font f;
    int count = (d[2] & 1) ? 512 : 256;
    f.h = d[3];
    // For 256 glyphs of 8 rows this is 4 + 2048 = 2052 bytes, which is also where the Unicode
    // table starts.
    size_t need = 4 + size_t(count) * f.h;
    if (d.size() < need) throw std::runtime_error(path + ": truncated");
    f.glyphs.assign(d.begin() + 4, d.begin() + long(need));
    if (d[2] & 2) {  // Unicode table: per glyph, 16-bit code points ending with FFFF
        size_t p = need;
        for (int g = 0; g < count && p + 1 < d.size(); ++g) {
            for (;;) {
                if (p + 1 >= d.size()) break;
                uint16_t u = uint16_t(d[p] | (d[p + 1] << 8));
                p += 2;
                if (u == 0xFFFF) break;
                // FFFE introduces a sequence of code points; only the marker is skipped, so the
                // sequence's members are entered singly. emplace keeps the first glyph given for a
                // code point.
                if (u == 0xFFFE) continue;
                f.unicode.emplace(char32_t(u), g);
            }
        }
    }
    return f;
}

int text_width(const Font& f, const std::string& utf8, int scale) {
    return int(decode_utf8(utf8).size()) * f.w * scale;
}

void draw_text(Image& img, const Font& f, int x, int y, const std::string& utf8, const TextStyle& st) {
    auto glyph_pass = [&](int ox, int oy, uint8_t colour) {
        int cx = x + ox;
        for (char32_t c : decode_utf8(utf8)) {
            const uint8_t* g = &f.glyphs[size_t(f.glyph_of(c)) * f.h];
            for (int j = 0; j < f.h; ++j)
                for (int i = 0; i < f.w; ++i)
                    if (g[j] & (0x80 >> i))
                        for (int sy = 0; sy < st.scale; ++sy)
                            for (int sx = 0; sx < st.scale; ++sx)
                                img.set(cx + i * st.scale + sx, y + oy + j * st.scale + sy, colour);
            cx += f.w * st.scale;
        }
    };
    // Later passes paint over earlier ones, so the text itself must come last. The offsets stay
    // one pixel at any scale.
    if (st.outline >= 0)
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox)
                if (ox || oy) glyph_pass(ox, oy, uint8_t(st.outline));
    if (st.shadow >= 0) glyph_pass(1, 1, uint8_t(st.shadow));
    glyph_pass(0, 0, st.colour);
}

void draw_text_centred(Image& img, const Font& f, int cx, int y, const std::string& utf8, const TextStyle& st) {
    draw_text(img, f, cx - text_width(f, utf8, st.scale) / 2, y, utf8, st);
}

}  // namespace content
