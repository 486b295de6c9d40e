// What the title, menu, help, credits and high-score pictures and the
// network pictures share: one palette plan of sixteen 16-shade ramps, shade
// fills, framed panels, the page-spanning drawing of the tall pictures and
// the cartoon marmot.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/lib/font.h"
#include "content/lib/image.h"
#include "content/lib/lettering.h"
#include "content/lib/registry.h"
#include "content/lib/rng.h"

namespace art {

using content::Image;

// Ramp starts; shade s (0 dark .. 15 light) of ramp R is R + s.
// clang-format off
enum Ramp : uint8_t {
    GREY = 0, SKY = 16, CYCLE = 32, RED = 48, GREEN = 64, BROWN = 80, FUR = 96, PURPLE = 112,
    PINK = 128, ORANGE = 144, TEAL = 160, NIGHT = 176, GOLD = 192, STONE = 208, WOOD = 224, CREAM = 240,
};
// clang-format on
constexpr uint8_t INK = 1;  // outlines and the darkest dark
constexpr uint8_t WHITE = 15;
constexpr uint8_t NET_WHITE = GREY + 13;  // white in the network palette

// The palette of every screen picture. In the network palette the CYCLE
// ramp is a colour wheel (the lobby turns it every frame); elsewhere it is
// a second gold.
void set_palette(Image& img, bool network);

// The network pictures: one palette, in which the entries of level 1's
// cursors hold its colours. Written through write_network_picture, which
// moves the whites and light greys drawn there to entries of their own.
Image network_picture();
void write_network_picture(const content::Output& out, const std::string& name, Image img);

// Vertical shade ramp from shade 'from' at row y0 to shade 'to' at row y1
// (ordered dither between shades), over the rectangle; rows outside y0..y1
// take the end shades.
void shade_fill(Image& img, int x, int y, int w, int h, uint8_t ramp, int from, int to, int y0, int y1);

// A bevelled, ink-framed panel in the given ramp (shade 6 face).
void panel(Image& img, int x, int y, int w, int h, uint8_t ramp);

using content::Rng;

// A round volume of a ramp lit from the upper left: shade 'base' where it
// faces the viewer, in bands two shades apart up to 'amp' lighter in the
// light and darker in the shadow. Measured from pixel centres, so no
// one-pixel spikes at its ends.
void lit_ball(Image& img, double cx, double cy, double rx, double ry, uint8_t ramp, int base, int amp = 4);

// A picture several pages tall, kept as its 320 by 200 pages: draw(img, dy)
// is called for every page with dy = -200 * page, so anything drawn at a
// tall-picture row lands on the right page (and across a page seam).
void draw_tall(std::vector<Image>& pages, const std::function<void(Image&, int)>& draw);

// A cartoon marmot standing up, 'h' pixels tall with its feet on row
// 'bottom', drawn into a layer (outline it afterwards). 'hit' draws it
// stunned: crossed eyes and a bump.
void draw_marmot(Image& layer, int cx, int bottom, int h, bool hit = false);

// The high-score pictures' frame: the background, the title and the wooden
// panel at rows panel_y to panel_y + panel_h - 1, which the rows go on.
Image highscore_frame(int panel_y, int panel_h);

// The gold title lettering of the screens at a scale.
content::Lettering gold_lettering(int scale);

// Draws text wrapped to lines of at most 'cols' characters from (x, y), one
// line every 'step' rows; returns the row below the last line.
int paragraph(Image& img, const content::Font& f, int x, int y, int cols, int step, const std::string& utf8,
              const content::TextStyle& st);

// Console fonts used by the screens.
const content::Font& font16();        // 8x16, headings and the menu
const content::Font& latin1_font8();  // 8x8 Latin-1 console font "iso01.f08", body text

}  // namespace art
