// score01: the head-up display of level 1 for loadchiffres: ten digits at
// a 23-pixel pitch, the score label, the falling bonus message, the two
// reward banners and the automatic-fire label.
#include <stdexcept>
#include <string>
#include <utility>

#include "content/lib/font.h"
#include "content/lib/lettering.h"
#include "content/lib/registry.h"
#include "game/leveldata.h"
#include "level1.h"
#include "levels_common.h"

namespace level1 {

namespace {

using leveldata::piece;

const content::Font& font() {
    static const content::Font f = content::load_font("default8x16");
    return f;
}

// Letters of the 8x16 font twice their size with a double ink ring: their
// ink (font rows 2 to 11) fills rows 2 to 21 of a 24-row cut, the rings
// the two rows above and below.
void big_text(Image& img, int cx, int cut_y, const std::string& text, uint8_t top, uint8_t bottom) {
    content::Lettering st;
    st.scale = 2;
    st.top = top;
    st.bottom = bottom;
    st.outline = INK;
    st.thickness = 2;
    st.smooth = true;
    content::draw_lettering(img, font(), cx, cut_y - 2, text, st);
}

// Gold letters of the 8x8 font doubled, ringed in ink, inside a 24-row banner.
void banner_text(Image& img, int cx, int cut_y, const std::string& text) {
    // Smoothing would round the plus into a star.
    const bool smooth = text.find('+') == std::string::npos;
    static const content::Font f8 = content::load_font("alt-8x8");
    content::Lettering st;
    st.scale = 2;
    st.top = HUD_GOLD + 7;
    st.bottom = HUD_GOLD + 2;
    st.outline = INK;
    st.shadow = INK;
    st.shadow_dx = 1;
    st.shadow_dy = 1;
    st.smooth = smooth;
    st.gap = 1;
    content::draw_lettering(img, f8, cx, cut_y + 4, text, st);
}

const piece& hud(int index) {
    for (const piece& p : leveldata::score01)
        if (p.index == index) return p;
    throw std::logic_error("score01 has no picture " + std::to_string(index));
}

int centre(const piece& p) { return p.x + p.w / 2; }

// A brass cartridge standing up, 4 by 9.
void cartridge(Image& img, int x, int y) {
    img.fill_rect(x, y + 2, 4, 7, INK);
    img.fill_rect(x + 1, y, 2, 2, INK);
    img.fill_rect(x + 1, y + 1, 2, 2, ORANGE);
    img.fill_rect(x + 1, y + 3, 2, 5, YELLOW);
    img.set(x + 1, y + 7, HUD_GOLD + 3);
    img.set(x + 2, y + 7, HUD_GOLD + 3);
}

void autofire_label(Image& img, const piece& p) {
    img.fill_rect(p.x, p.y + 1, p.w, p.h - 2, STEEL + 1);
    img.fill_rect(p.x + 1, p.y + 2, p.w - 2, 2, STEEL + 3);
    img.fill_rect(p.x + 1, p.y + p.h - 4, p.w - 2, 2, STEEL);
    img.frame_rect(p.x, p.y + 1, p.w, p.h - 2, INK);
    content::TextStyle st;
    st.colour = YELLOW;
    st.shadow = INK;
    content::draw_text_centred(img, font(), centre(p), p.y + 3, "TIR AUTO", st);
    for (int i = 0; i < 2; ++i) {
        cartridge(img, p.x + 3 + 5 * i, p.y + 8);
        cartridge(img, p.x + p.w - 12 + 5 * i, p.y + 8);
    }
}

}  // namespace

CONTENT_MAKER(score01) {
    Image img = canvas();
    const leveldata::chiffres& h = *leveldata::trouve_chiffres(1);
    // A digit may not reach its cut's 24th column: that is the next digit's first.
    for (int d = 0; d < 10; ++d) big_text(img, h.pas * d + 13, 0, std::to_string(d), HUD_GOLD + 7, HUD_GOLD + 1);
    big_text(img, centre(hud(10)), hud(10).y, "SCORE", HUD_GOLD + 7, HUD_GOLD + 1);
    big_text(img, centre(hud(11)), hud(11).y, "BONUS", HUD_GOLD + 7, HUD_GOLD + 1);
    // The rewards on red banners, as the other levels show them.
    for (const auto& [index, text] : {std::pair{12, "BRAVO !"}, std::pair{13, "+25 PTS"}}) {
        const piece& p = hud(index);
        lv::ribbon(img, lv::rect_of(p), lv::Ramp{HUD_RED, 6});
        banner_text(img, centre(p), p.y, text);
    }
    autofire_label(img, hud(14));
    out.picture("score01", img);
}

}  // namespace level1
