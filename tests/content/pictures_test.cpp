// The pictures the build made: each loads with the game's loader and is a
// standard PCX, each cut rectangle holds a picture of its role, cursors are
// drawn round their hot spots, and each level's sheets share its palette.
#include <cmath>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "built_data.h"
#include "content/lib/pcxdecode.h"
#include "content/sheet_cuts.h"
#include "game/leveldata.h"

namespace {

using built::Picture;
using sheets::Cut;

TEST(Pictures, EveryPictureLoadsInTheGameAndIsAStandardPcx) {
    ASSERT_EQ(built::picture_names().size(), 61u);
    for (const std::string& name : built::picture_names()) {
        SCOPED_TRACE(name);
        const Picture& game = built::picture(name);
        // The same pixels and palette for a strict reader as for the game.
        content::Image img;
        std::string why;
        ASSERT_TRUE(content::decode_pcx(content::read_file(built::data_dir + "/pcx/" + (name + ".pcx")), img, why))
            << why;
        EXPECT_TRUE(std::equal(img.px.begin(), img.px.end(), game.px.begin()));
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(img.pal[i].r >> 2, game.pal[3 * i]) << "entry " << i;
            EXPECT_EQ(img.pal[i].g >> 2, game.pal[3 * i + 1]) << "entry " << i;
            EXPECT_EQ(img.pal[i].b >> 2, game.pal[3 * i + 2]) << "entry " << i;
        }
    }
}

TEST(Pictures, EveryCutSheetIsAPictureTheGameOpens) {
    const std::vector<std::string>& names = built::picture_names();
    for (const auto& [sheet, cuts] : sheets::all_cuts())
        EXPECT_NE(std::find(names.begin(), names.end(), sheet), names.end()) << sheet;
}

struct Coverage {
    int opaque = 0, total = 0;
};

Coverage coverage(const Picture& p, const Cut& c) {
    Coverage k;
    for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x, ++k.total) k.opaque += p.at(x, y) != 0;
    return k;
}

TEST(Pictures, EveryCutHoldsAPictureWithTransparencyWhereItIsDrawnOverTheScene) {
    for (const auto& [sheet, cuts] : sheets::all_cuts()) {
        const Picture& p = built::picture(sheet);
        for (const Cut& c : cuts) {
            SCOPED_TRACE(sheet + ": " + c.name);
            ASSERT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.w <= 320 && c.y + c.h <= 200);
            Coverage k = coverage(p, c);
            EXPECT_GT(k.opaque, 0) << "nothing drawn";
            if (c.see_through) {
                EXPECT_LT(k.opaque, k.total) << "no transparent pixel";
            }
        }
    }
}

// Where two cuts of one sheet share pixels (the 23-pixel pitch of score01's
// 24-pixel digits does), those pixels must be empty, or each picture shows
// a sliver of the other; unless both are scenery drawn where they are cut,
// which shows the shared pixels where they belong.
TEST(Pictures, OverlappingCutsShareOnlyEmptyPixels) {
    for (const auto& [sheet, cuts] : sheets::all_cuts()) {
        const Picture& p = built::picture(sheet);
        for (size_t i = 0; i < cuts.size(); ++i)
            for (size_t j = i + 1; j < cuts.size(); ++j) {
                const Cut &a = cuts[i], &b = cuts[j];
                if (a.in_place && b.in_place) continue;
                int drawn = 0;
                for (int y = std::max(a.y, b.y); y < std::min(a.y + a.h, b.y + b.h); ++y)
                    for (int x = std::max(a.x, b.x); x < std::min(a.x + a.w, b.x + b.w); ++x) drawn += p.at(x, y) != 0;
                EXPECT_EQ(drawn, 0) << sheet << ": " << a.name << " and " << b.name;
            }
    }
}

TEST(Pictures, CursorsAreDrawnRoundTheirHotSpots) {
    int cursors = 0;
    for (const auto& [sheet, cuts] : sheets::all_cuts())
        for (const Cut& c : cuts) {
            if (c.hot_x < 0) continue;
            ++cursors;
            SCOPED_TRACE(sheet + ": " + c.name);
            const Picture& p = built::picture(sheet);
            int x0 = c.w, y0 = c.h, x1 = -1, y1 = -1, near = 0;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    if (!p.at(c.x + x, c.y + y)) continue;
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                    near += std::abs(x - c.hot_x) <= 3 && std::abs(y - c.hot_y) <= 3;
                }
            EXPECT_TRUE(c.hot_x >= x0 && c.hot_x <= x1 && c.hot_y >= y0 && c.hot_y <= y1)
                << "hot spot outside the drawing " << x0 << "," << y0 << " - " << x1 << "," << y1;
            EXPECT_GT(near, 0) << "nothing drawn within 3 pixels of the hot spot";
        }
    EXPECT_EQ(cursors, 5);
}

// The colours a sheet's cuts use, on the palette the screen shows them with.
std::set<int> colours_used(const Picture& p, const std::vector<Cut>& cuts) {
    std::set<int> used;
    for (const Cut& c : cuts)
        for (int y = c.y; y < c.y + c.h; ++y)
            for (int x = c.x; x < c.x + c.w; ++x) used.insert(p.at(x, y));
    used.erase(0);
    return used;
}

// A level shows its sheets in the palette of its background, the picture
// it loads last; a sheet drawn in other colours would look wrong in play.
TEST(Pictures, EachLevelsSheetsAreDrawnInItsBackgroundsPalette) {
    const sheets::Sheets all = sheets::all_cuts();
    for (int n = 1; n <= 4; ++n) {
        const std::string suffix = "0" + std::to_string(n);
        const Picture& bg = built::picture("ecran" + suffix);
        std::vector<std::string> files = {"score" + suffix, "mouse" + suffix};
        for (const leveldata::sheet& s : leveldata::trouve_niveau(n)->sheets) files.push_back(sheets::stem(s.file));
        for (const std::string& f : files) {
            const Picture& p = built::picture(f);
            for (int i : colours_used(p, all.at(f)))
                EXPECT_TRUE(std::equal(&p.pal[3 * i], &p.pal[3 * i + 3], &bg.pal[3 * i]))
                    << f << " colour " << i << " differs from ecran" << suffix;
        }
    }
}

// The match shows level 1's cursors (mouse01) on the network palette: the
// colours they are drawn in must be theirs there too, and the network
// pictures must not use those entries for colours of their own.
TEST(Pictures, TheMatchShowsTheCursorsInTheirOwnColours) {
    const Picture& mouse = built::picture("mouse01");
    std::set<int> cursor(mouse.px.begin(), mouse.px.end());
    cursor.erase(0);
    const int ink = 1;
    ASSERT_TRUE(cursor.count(ink));
    for (const char* name :
         {"ecran11", "ecran12", "decor10", "sprite11", "sprite12", "sprite13", "reseau01", "logo", "alpha01"}) {
        SCOPED_TRACE(name);
        const Picture& p = built::picture(name);
        for (int i : cursor)
            EXPECT_TRUE(std::equal(&p.pal[3 * i], &p.pal[3 * i + 3], &mouse.pal[3 * i])) << "colour " << i;
        EXPECT_EQ(std::count_if(p.px.begin(), p.px.end(), [&](uint8_t c) { return c != ink && cursor.count(c); }), 0);
    }
}

// The lobby turns the logo about the middle row of its 114 by 40 cut: its
// ink must sit on that middle, or the logo wobbles as it turns.
TEST(Pictures, TheLogoIsCentredInItsCut) {
    const Picture& logo = built::picture("logo");
    int top = 40, bottom = -1, left = 114, right = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 114; ++x)
            if (logo.at(x, y)) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0);
    EXPECT_LE(std::abs(top + bottom - 39), 1) << "rows " << top << " to " << bottom;
    EXPECT_LE(std::abs(left + right - 113), 2) << "columns " << left << " to " << right;
    EXPECT_GE(bottom - top, 28);  // and fills it
}

// The magic shows the bolts with colours 0 to 254 inverted: their core is
// colour 255, white, and a glow of several shades lies round it.
TEST(Pictures, TheBoltsHaveAWhiteCoreTheMagicLeavesAloneAndAGlow) {
    const Picture& bolts = built::picture("eclairs");
    EXPECT_EQ(bolts.pal[3 * 255], 63);
    EXPECT_EQ(bolts.pal[3 * 255 + 1], 63);
    EXPECT_EQ(bolts.pal[3 * 255 + 2], 63);
    std::set<int> used(bolts.px.begin(), bolts.px.end());
    used.erase(0);
    EXPECT_TRUE(used.count(255));
    EXPECT_GE(used.size(), 5u);
}

// pal128 turns colours 128..255 into brightened copies of 0..127 for the snow.
TEST(Pictures, Level1UsesNoColourAbove127) {
    for (const char* name : {"ecran01", "sprite01", "score01", "mouse01"}) {
        const Picture& p = built::picture(name);
        EXPECT_LE(*std::max_element(p.px.begin(), p.px.end()), 127) << name;
    }
}

// Relative luminance of a palette entry of the card's 6-bit palette.
double luminance(const Picture& p, int c) {
    auto lin = [](int v6) {
        double v = v6 / 63.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(p.pal[3 * c]) + 0.7152 * lin(p.pal[3 * c + 1]) + 0.0722 * lin(p.pal[3 * c + 2]);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

const leveldata::piece& hud_cut(int level, int index) {
    for (const leveldata::piece& p : leveldata::trouve_chiffres(level)->hud)
        if (p.index == index) return p;
    throw std::logic_error("no HUD picture " + std::to_string(index));
}

// "SCORE" is drawn at (224, 0) over the level's background: in the digits'
// gold, ringed in ink, the letters read against their ring and the label
// against the background behind it.
TEST(Pictures, TheScoreLabelIsTheDigitsGoldAndStandsOffTheSkyBehindIt) {
    constexpr int ink = 1, at_x = 224;
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string n = "0" + std::to_string(level);
        const Picture& sheet = built::picture("score" + n);
        const Picture& screen = built::picture("ecran" + n);
        const leveldata::chiffres& table = *leveldata::trouve_chiffres(level);
        std::set<int> digit_colours;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 10 * table.pas; ++x) digit_colours.insert(sheet.at(x, y));
        const leveldata::piece& label = hud_cut(level, 10);
        double fill = 0, ring = 0, behind = 0;
        int nfill = 0, nring = 0, nbehind = 0;
        for (int y = 0; y < label.h; ++y)
            for (int x = 0; x < label.w && at_x + x < 320; ++x) {
                const int c = sheet.at(label.x + x, label.y + y);
                if (c == 0) {
                    behind += luminance(screen, screen.at(at_x + x, y)), ++nbehind;
                } else if (c == ink) {
                    ring += luminance(sheet, c), ++nring;
                } else {
                    EXPECT_TRUE(digit_colours.count(c)) << "colour " << c << " is not one of the digits'";
                    fill += luminance(sheet, c), ++nfill;
                }
            }
        ASSERT_GT(nfill, 100);
        ASSERT_GT(nring, 50);
        ASSERT_GT(nbehind, 50);
        fill /= nfill, ring /= nring, behind /= nbehind;
        EXPECT_GE(contrast(fill, ring), 3.0);
        EXPECT_GE(std::max(contrast(fill, behind), contrast(ring, behind)), 3.0);
    }
}

}  // namespace
