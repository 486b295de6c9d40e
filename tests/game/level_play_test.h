// Whole levels played on the machine with the game's own pictures: a player
// at the retrace reads the screen and moves the mouse, as a person would.
#pragma once
#include <functional>

#include "game/leveldata.h"
#include "game/niveau.h"
#include "game_test.h"
#include "level_sounds_test.h"
#include "pc/dos.h"
#include "pc/machine/host.h"
#include "pc/xms.h"
#include "shell/sounds.h"

struct Screen {
    std::vector<byte> px;
    int w = 0, h = 0;
    byte at(int x, int y) const { return px[std::size_t(y) * w + x]; }
};

// Runs levels after the start-up of the game's entry and hands every retrace
// of a level to 'play_frame', with the number of frames since the level first
// showed something; keeps what the card played.
class LevelPlay : public Recorder {
public:
    void retrace(std::uint64_t) override {
        pc::displayed(seen.px, seen.w, seen.h);
        if (seen.w != 320 || seen.h != 200) return;
        if (start_ns == 0 && std::all_of(seen.px.begin(), seen.px.end(), [](byte b) { return b == 0; })) return;
        if (start_ns == 0) start_ns = pc::now_ns();
        // Snow falls in every frame: an unchanged screen is no new frame.
        if (seen.px != before) {
            last = n;
            end_ns = pc::now_ns();
            before = seen.px;
        }
        play_frame(n++, seen);
    }
    virtual void play_frame(std::uint64_t n, const Screen& e) = 0;

    void start(const std::string& folder) {
        pc::set_host(this);
        pc::reset();
        pc::set_data_dir(folder);
        pc::set_calendar_start(1000000);
        init_xms();
        init_mouse();
        initsounds();
        dos::srand(1234);
    }
    // One level as the game's cycle calls it: voices silenced, display mode
    // set again.
    word niveau(const std::function<word()>& play) {
        reinitsounds();
        init_modex();
        n = 0, last = 0, start_ns = 0, end_ns = 0;
        before.clear();
        const word score = play();
        return_ns = pc::now_ns();
        return score;
    }
    word play_level(options o, const std::string& folder = BRUMELT_DATA_DIR) {
        start(folder);
        const word score = niveau([&] { return niv1(o); });
        pc::set_host(nullptr);
        return score;
    }
    static void move_mouse(int x, int y, int buttons) { pc::mouse_set(2 * x, 2 * y, buttons); }
    double duration_s() const { return double(end_ns - start_ns) / 1e9; }

    Screen seen;
    std::vector<byte> before;
    // Retraces since the first frame; the one that showed the last frame.
    std::uint64_t n = 0, last = 0;
    std::uint64_t start_ns = 0, end_ns = 0, return_ns = 0;
};

// A picture as the player remembers it, cut from its sheet.
struct Remembered {
    int w, h;
    std::vector<byte> px;
};

inline Remembered cut_out(const leveldata::piece& p) {
    Remembered i{p.w, p.h, {}};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) i.px.push_back(vscreen[320 * (p.y + y) + p.x + x]);
    return i;
}

// A level as the player knows it: the unhit marmot pictures and where the
// scenery hides them, cut from the level's sheets.
struct Memory {
    const leveldata::niveau* table;
    Remembered monstre[3];
    std::vector<bool> cache = std::vector<bool>(320 * 200);

    explicit Memory(std::int16_t numero) : table(leveldata::trouve_niveau(numero)) {
        pc::set_data_dir(BRUMELT_DATA_DIR);
        for (const leveldata::sheet& f : table->sheets) {
            loadpcx((std::string("..\\pcx\\") + f.file).c_str());
            for (const leveldata::piece& p : f.cuts) {
                if (p.dest == leveldata::tableau::monstre && p.index < 3) monstre[p.index] = cut_out(p);
                if (p.dest != leveldata::tableau::decor) continue;
                const Remembered d = cut_out(p);
                for (int y = 0; y < d.h; ++y)
                    for (int x = 0; x < d.w; ++x)
                        if (d.px[y * d.w + x]) cache[(p.py + y) * 320 + p.px + x] = true;
            }
        }
    }
    // Where a click at marmot t's rest line lands.
    int click_x(const leveldata::trou& t) const { return t.x + monstre[t.typspr].w / 2; }
};

// How far the marmot of hole t stands out of it on screen e, or -1 when its
// unhit picture is not seen. In level 1 snow may have brightened a pixel
// (+128).
inline int rise_of(const Memory& m, const leveldata::trou& t, const Screen& e) {
    const Remembered& i = m.monstre[t.typspr];
    const bool snow = m.table->numero == 1;
    int best = -1, best_matches = 0;
    for (int dy = 0; dy < m.table->mvt.d1; ++dy) {
        int visible = 0, matches = 0;
        for (int y = 0; y < i.h; ++y)
            for (int x = 0; x < i.w; ++x) {
                const int sx = t.x + x, sy = t.y - dy + y;
                const byte v = i.px[y * i.w + x];
                if (!v || sx > 319 || sy > 199 || sy < 0 || m.cache[sy * 320 + sx]) continue;
                ++visible;
                matches += e.at(sx, sy) == v || (snow && e.at(sx, sy) == (v | 128));
            }
        if (visible >= 12 && matches * 10 >= visible * 9 && matches > best_matches) best = dy, best_matches = matches;
    }
    return best;
}

// Clicks a marmot on its rest line once it sees it well out of its hole,
// once in an appearance, and notes what each click must score.
class Shooter : public LevelPlay {
public:
    explicit Shooter(const Memory& m) { use(m); }
    void play_frame(std::uint64_t n, const Screen& e) override {
        // The level lasts a little more than 59 s from its first frame:
        // clicks stop well before, so that each is played.
        if (n > 58 * 70 || click_in_progress) {
            click_in_progress = false;
            move_mouse(0, 0, 0);
            return;
        }
        const Memory& m = *level_;
        for (std::size_t k = 0; k < m.table->marmots.size(); ++k) {
            const leveldata::trou& t = m.table->marmots[k];
            if (n < rest_until[k] || rise_of(m, t, e) < 4) continue;
            move_mouse(m.click_x(t), t.y, left_button);
            click_in_progress = true;
            // Its hit picture may look like itself where the scenery
            // hides it: no second click before the appearance is over.
            rest_until[k] = n + std::uint64_t(m.table->mvt.d3);
            points += t.typspr + 1;
            ++shots;
            return;
        }
        move_mouse(0, 0, 0);
    }
    void use(const Memory& m) {
        level_ = &m;
        std::fill(std::begin(rest_until), std::end(rest_until), 0);
        points = shots = 0;
        click_in_progress = false;
    }

    std::uint64_t rest_until[9]{};
    bool click_in_progress = false;
    int points = 0, shots = 0;

private:
    const Memory* level_ = nullptr;
};

// A click point of the player is in no other marmot's reach and on no bonus.
inline void click_points_apart(const Memory& m) {
    using namespace leveldata;
    for (const trou& t : m.table->marmots) {
        const int cx = m.click_x(t), cy = t.y;
        for (const trou& u : m.table->marmots) {
            if (&u == &t) continue;
            const bool inside = cx >= u.x && cx <= u.x + m.monstre[u.typspr].w && cy >= u.y - m.table->mvt.d1 &&
                                cy <= u.y;
            EXPECT_FALSE(inside) << t.x << "," << t.y << " reaches " << u.x << "," << u.y;
        }
        for (const leveldata::sheet& f : m.table->sheets)
            for (const piece& b : f.cuts) {
                if (b.dest != leveldata::tableau::bonus || b.vy == 0 || b.px < 0 || b.px >= 320) continue;
                EXPECT_FALSE(cx >= b.px && cx <= b.px + b.w && cy >= b.py + 2 && cy <= b.py + b.h + 1)
                    << "level " << m.table->numero << ", " << cx << "," << cy;
            }
    }
}
