#include "pc/vga/text_font.h"

#include <array>
#include <map>
#include <vector>

#include "pc/machine/cp437.h"
#include "pc/machine/machine.h"

namespace pc {
namespace {

struct Font {
    bool loaded = false;
    std::array<std::array<byte, glyph_height>, 256> glyphs{};
};

// PSF1: magic 36h 04h, mode (bit 0: 512 glyphs, bit 1: Unicode table),
// glyph height; the glyphs; then per glyph its 16-bit code points up to FFFFh.
std::map<char32_t, int> unicode_table(const std::vector<byte>& psf, int glyph_count, int height) {
    std::map<char32_t, int> table;
    std::size_t at = 4 + std::size_t(glyph_count) * height;
    for (int g = 0; g < glyph_count && at + 1 < psf.size(); ++g) {
        bool in_sequence = false;
        for (; at + 1 < psf.size(); at += 2) {
            char32_t u = psf[at] | psf[at + 1] << 8;
            if (u == 0xFFFF) break;
            if (u == 0xFFFE) in_sequence = true;
            if (!in_sequence && !table.contains(u)) table[u] = g;
        }
        at += 2;
    }
    return table;
}

Font load(const std::vector<byte>& psf) {
    Font font;
    if (psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04 || psf[3] != glyph_height) return font;
    int count = (psf[2] & 0x01) ? 512 : 256;
    if (psf.size() < 4 + std::size_t(count) * glyph_height || !(psf[2] & 0x02)) return font;
    auto table = unicode_table(psf, count, glyph_height);
    for (int c = 0; c < 256; ++c) {
        auto it = table.find(cp437_to_unicode(byte(c)));
        if (it == table.end()) continue;
        const byte* src = psf.data() + 4 + it->second * glyph_height;
        std::copy(src, src + glyph_height, font.glyphs[c].begin());
    }
    font.loaded = true;
    return font;
}

Font font;

}  // namespace

void set_text_font(const std::vector<byte>& psf) { font = load(psf); }
const byte* glyph(byte c) { return font.glyphs[c].data(); }
bool font_available() { return font.loaded; }

}  // namespace pc
