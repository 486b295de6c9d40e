// What the pictures of levels 2, 3 and 4 share: the sprite colours 0-79
// (the same in the three palettes, so shared sprites look alike), drawing on
// fractional coordinates with shaded volumes, the scene split into a back
// picture and the front pieces drawn over the marmots, the cartoon marmots,
// the explosion strip, the crosshair and the HUD sheet.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/lib/font.h"
#include "content/lib/image.h"
#include "content/lib/registry.h"
#include "content/lib/rng.h"
#include "game/leveldata.h"

namespace lv {

using content::Image;
using content::Rgb;

// A run of palette entries from dark (shade 0) to light.
struct Ramp {
    uint8_t first = 0, n = 1;
    uint8_t operator()(int shade) const { return uint8_t(first + (shade < 0 ? 0 : shade >= n ? n - 1 : shade)); }
};

// Colours 0-79, the same in the three levels. 0 is black and, in every
// sheet, the transparent value.
constexpr uint8_t INK = 1;  // outlines
constexpr uint8_t WHITE = 9;
constexpr Ramp GREY{2, 8};  // 9 = white
constexpr Ramp FUR{10, 8};
constexpr Ramp CREAM{18, 6};
constexpr Ramp RED{24, 8};
constexpr Ramp GOLD{32, 8};
constexpr Ramp ORANGE{40, 8};
constexpr Ramp OLIVE{48, 8};
constexpr Ramp STEEL{56, 8};
constexpr Ramp GREEN{64, 8};
constexpr Ramp AQUA{72, 8};

// Sets colours 0-79. Scene ramps are added from 80 on with add_ramp.
void common_colours(Image& img);

// Adds a ramp through three colours at 'next' and moves 'next' past it.
Ramp add_ramp(Image& img, int& next, int n, Rgb dark, Rgb mid, Rgb light);

// Writes the sheets of a level, each with the palette of its background.
struct LevelSheets {
    const content::Output& out;
    const Image& screen;
    void write(const std::string& name, Image sheet) const;
    // scoreNN and mouseNN (the crosshair, its centre in 'centre'), and the
    // explosion strip when 'explos' names it.
    void write_hud(int level, uint8_t centre, const char* explos = nullptr) const;
};

using content::Rng;

struct Pt {
    double x, y;
};

// Smooth value noise in [0, 1) over the plane, one grid cell per unit.
double value_noise(double x, double y, uint32_t seed);

// Ordered (Bayer 4x4) dither between the two shades around 'shade'.
uint8_t dithered(Ramp r, double shade, int x, int y);

// Shapes on pixel-centre coordinates: a pixel (x, y) is inside when its
// centre (x + 0.5, y + 0.5) is.
void fill_ellipse(Image& img, double cx, double cy, double rx, double ry, uint8_t c);
void fill_polygon(Image& img, const std::vector<Pt>& poly, uint8_t c);
void thick_line(Image& img, Pt a, Pt b, double width, uint8_t c);
// A ball lit from the upper left: shade 'base' in the middle, 'base' +
// 'amp' in the light, 'base' - 'amp' in the shadow; 'dither' blends shades.
void shade_ellipse(Image& img, double cx, double cy, double rx, double ry, Ramp r, double base, double amp,
                   bool dither = false);

// Rings every filled pixel of the layer with INK (diagonals too) and lays
// it over the picture.
void ink_over(Image& img, Image layer);

// Copies a w by h rectangle from (sx, sy) of src to (dx, dy) of dst, 0 included.
void copy_rect(Image& dst, const Image& src, int sx, int sy, int w, int h, int dx, int dy);

struct Rect {
    int x, y, w, h;
};

inline Rect rect_of(const leveldata::piece& p) { return {p.x, p.y, p.w, p.h}; }
// The rectangle of the cut that fills element 'index' of 'dest'.
Rect cut_of(std::span<const leveldata::piece> cuts, leveldata::tableau dest, int index);
// The rectangles of the pieces of a sheet.
std::vector<Rect> rects_of(std::span<const leveldata::piece> cuts);

// A level's scene as the background shows it, and which of its pixels
// belong to the pieces drawn over the marmots every frame (the front).
struct Scene {
    Image picture;
    Image front;  // the picture's value on front pixels, 0 elsewhere
    // Lays a layer (0 = nothing) over the picture, as front or as back;
    // where it covers front pixels they keep being front with its colours.
    void lay(const Image& layer, bool in_front);
    // Makes the picture's pixels in r front, such as the ground before a hole.
    void cover(const Rect& r);
    // The front within each rectangle, each at its own place, 0 elsewhere.
    Image pieces(const std::vector<Rect>& at) const;
};

// ---- Scenery shared by the three scenes ----

// Inks a layer, keeps what lies inside 'keep' and lays it as front or back.
void lay_inked(Scene& s, Image layer, bool in_front, const Rect& keep = {0, 0, Image::W, Image::H});
// Lays the whole of an inked layer behind and its part inside the piece's
// rectangle in front, for objects that reach out of their piece.
void lay_piece(Scene& s, const Image& layer, const Rect& piece);
// Clears everything of the layer outside r.
void keep_only(Image& layer, const Rect& r);
// A marmot's hole: the dark opening above its rest line y, a lit lip on it,
// and the ground below made front so it hides the w by h marmot at rest.
void dig_hole(Scene& s, Ramp dark, Ramp lip, int x, int y, int w, int h);
// Round bushes of several leafy balls, lit boulders, a puffy cloud.
struct Lump {
    double cx, cy, rx, ry;
};
void bushes(Image& l, Ramp leaf, std::initializer_list<Lump> at);
void boulders(Image& l, Ramp stone, std::initializer_list<Lump> at);
void puff_cloud(Image& l, Ramp cloud, double cx, double cy, double scale, bool dither);

// The cartoon marmots. 'visible' is how many rows of the picture show when
// it has risen, so the face fits there.
enum class Hat { none, snorkel, sailor, umbrella, rainhat, aviator, propeller };
struct MarmotLook {
    Hat hat = Hat::none;
    bool hit = false;
    int visible = 0;
    int top = 1;  // first row the drawing may use; the outline goes one above
};
// Fills the w by h rectangle at (x, y) of the sheet, outline included.
void draw_marmot(Image& sheet, int x, int y, int w, int h, const MarmotLook& look);

// The five growing explosion pictures at the cut places of levels 2 and 4.
void draw_explosions(Image& sheet);

// The 32 by 32 crosshair cursor of levels 2-4 (hot spot 17, 14) at the top
// left; 'ring' and 'centre' are its colours.
void draw_crosshair(Image& sheet, uint8_t ring, uint8_t centre);

// The HUD sheet: digits 0-9 at a 24-pixel pitch on the top row, then the
// score label, the bonus message, the two reward banners and, where the
// level has the bazooka, its picture and the rocket.
// Follows the level's HUD table.
void draw_hud(Image& sheet, int level);
// A banner with swallow-tail ends in the cloth's ramp (at least six shades),
// lit along its top edge.
void ribbon(Image& img, const Rect& r, Ramp cloth);

// Draws the bazooka in a w by h box at (x, y), muzzle to the right.
void draw_bazooka(Image& sheet, int x, int y, int w, int h);
// Draws a rocket standing nose up in a w by h box at (x, y).
void draw_rocket(Image& sheet, int x, int y, int w, int h);

const content::Font& alt_font8();  // 8x8 console font "alt-8x8"
const content::Font& font14();     // 8x14 console font "alt-8x14"

}  // namespace lv
