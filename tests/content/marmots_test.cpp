// Each level's marmots against its scenery, composed as the level draws
// them: the marmot first, then every scenery piece over it. At rest on its
// rest line a marmot must be hidden; risen it must be seen.
#include "built_data.h"
#include "content/sheet_cuts.h"
#include "game/leveldata.h"

namespace {

struct Sprite {
    int w = 0, h = 0, px = 0, py = 0;
    std::vector<byte> px_data;
    byte at(int x, int y) const { return px_data[std::size_t(y) * w + x]; }
};

struct Level {
    Sprite monstre[6];
    std::vector<Sprite> decor;
};

// The level's marmot pictures and scenery pieces, cut from their sheets.
Level cut_level(const leveldata::niveau& n) {
    Level l;
    for (const leveldata::sheet& s : n.sheets) {
        const built::Picture& p = built::picture(sheets::stem(s.file));
        for (const leveldata::piece& c : s.cuts) {
            if (c.dest != leveldata::monstre && c.dest != leveldata::decor) continue;
            Sprite sp{c.w, c.h, c.px, c.py, {}};
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) sp.px_data.push_back(p.at(c.x + x, c.y + y));
            if (c.dest == leveldata::monstre)
                l.monstre[c.index] = sp;
            else
                l.decor.push_back(sp);
        }
    }
    return l;
}

struct Sight {
    int opaque = 0, seen = 0;
    int first_x = -1, first_y = -1;  // a pixel left in view
};

// How much of the marmot picture at (x, y) stays in view on screen.
Sight look(const Level& l, const Sprite& m, int x, int y) {
    std::vector<bool> in_view(320 * 200, false);
    Sight s;
    for (int j = 0; j < m.h; ++j)
        for (int i = 0; i < m.w; ++i) {
            if (!m.at(i, j)) continue;
            ++s.opaque;
            int sx = x + i, sy = y + j;
            if (sx >= 0 && sx < 320 && sy >= 0 && sy < 200) in_view[sy * 320 + sx] = true;
        }
    for (const Sprite& d : l.decor)
        for (int j = 0; j < d.h; ++j)
            for (int i = 0; i < d.w; ++i) {
                int sx = d.px + i, sy = d.py + j;
                if (d.at(i, j) && sx >= 0 && sx < 320 && sy >= 0 && sy < 200) in_view[sy * 320 + sx] = false;
            }
    for (int k = 0; k < 320 * 200; ++k)
        if (in_view[k] && s.seen++ == 0) s.first_x = k % 320, s.first_y = k / 320;
    return s;
}

TEST(Marmots, HiddenAtRestAndSeenRisenInEveryLevel) {
    for (int n = 1; n <= 4; ++n) {
        const leveldata::niveau& table = *leveldata::trouve_niveau(n);
        const Level l = cut_level(table);
        for (std::size_t i = 0; i < table.marmots.size(); ++i) {
            const leveldata::trou& m = table.marmots[i];
            SCOPED_TRACE("level " + std::to_string(n) + " marmot " + std::to_string(i));
            const Sprite& pic = l.monstre[m.typspr];
            ASSERT_GT(pic.w, 0);
            Sight rest = look(l, pic, m.x, m.y);
            EXPECT_EQ(rest.seen, 0) << "seen at rest, for example at " << rest.first_x << "," << rest.first_y;
            // Kinds 0 and 1 rise one row a frame until d1, kind 2 every other frame.
            const int rise = m.typspr == 2 ? (table.mvt.d1 - 2) / 2 : table.mvt.d1 - 2;
            Sight up = look(l, pic, m.x, m.y - rise);
            EXPECT_GE(up.seen * 3, up.opaque) << "only " << up.seen << " of " << up.opaque << " pixels seen risen";
        }
    }
}

}  // namespace
