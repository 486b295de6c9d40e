// Whole levels played on the machine with the game's own pictures: a player
// at the retrace reads the screen and moves the mouse, as a person would.
#pragma once
#include <functional>

#include "game/leveldata.h"
#include "game/niveau.h"
#include "jeu_test.h"
#include "pc/dos.h"
#include "pc/machine/host.h"
#include "pc/xms.h"
#include "shell/sounds.h"
#include "sons_test.h"

struct ecran {
    std::vector<byte> px;
    int w = 0, h = 0;
    byte at(int x, int y) const { return px[std::size_t(y) * w + x]; }
};

// Runs levels after the start-up of the game's entry and hands every retrace
// of a level to 'joue', with the number of frames since the level first
// showed something; keeps what the card played.
class Partie : public Recorder {
public:
    void retrace(std::uint64_t) override {
        pc::displayed(vu.px, vu.w, vu.h);
        if (vu.w != 320 || vu.h != 200) return;
        if (debut_ns == 0 && std::all_of(vu.px.begin(), vu.px.end(), [](byte b) { return b == 0; })) return;
        if (debut_ns == 0) debut_ns = pc::now_ns();
        // Snow falls in every frame: an unchanged screen is no new frame.
        if (vu.px != avant) {
            derniere = n;
            fin_ns = pc::now_ns();
            avant = vu.px;
        }
        joue(n++, vu);
    }
    virtual void joue(std::uint64_t n, const ecran& e) = 0;

    void demarre(const std::string& dossier) {
        pc::set_host(this);
        pc::reset();
        pc::set_data_dir(dossier);
        pc::set_calendar_start(1000000);
        init_xms();
        init_mouse();
        initsounds();
        dos::srand(1234);
    }
    // One level as the game's cycle calls it: voices silenced, display mode
    // set again.
    word niveau(const std::function<word()>& jouer) {
        reinitsounds();
        init_modex();
        n = 0, derniere = 0, debut_ns = 0, fin_ns = 0;
        avant.clear();
        const word score = jouer();
        retour_ns = pc::now_ns();
        return score;
    }
    word lance(options o, const std::string& dossier = BRUMELT_DATA_DIR) {
        demarre(dossier);
        const word score = niveau([&] { return niv1(o); });
        pc::set_host(nullptr);
        return score;
    }
    static void souris(int x, int y, int boutons) { pc::mouse_set(2 * x, 2 * y, boutons); }
    double duree() const { return double(fin_ns - debut_ns) / 1e9; }

    ecran vu;
    std::vector<byte> avant;
    // Retraces since the first frame; the one that showed the last frame.
    std::uint64_t n = 0, derniere = 0;
    std::uint64_t debut_ns = 0, fin_ns = 0, retour_ns = 0;
};

// A picture as the player remembers it, cut from its sheet.
struct image_vue {
    int w, h;
    std::vector<byte> px;
};

inline image_vue coupe(const leveldata::piece& p) {
    image_vue i{p.w, p.h, {}};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) i.px.push_back(vscreen[320 * (p.y + y) + p.x + x]);
    return i;
}

// A level as the player knows it: the unhit marmot pictures and where the
// scenery hides them, cut from the level's sheets.
struct memoire {
    const leveldata::niveau* table;
    image_vue monstre[3];
    std::vector<bool> cache = std::vector<bool>(320 * 200);

    explicit memoire(std::int16_t numero) : table(leveldata::trouve_niveau(numero)) {
        pc::set_data_dir(BRUMELT_DATA_DIR);
        for (const leveldata::sheet& f : table->sheets) {
            loadpcx((std::string("..\\pcx\\") + f.file).c_str());
            for (const leveldata::piece& p : f.cuts) {
                if (p.dest == leveldata::tableau::monstre && p.index < 3) monstre[p.index] = coupe(p);
                if (p.dest != leveldata::tableau::decor) continue;
                const image_vue d = coupe(p);
                for (int y = 0; y < d.h; ++y)
                    for (int x = 0; x < d.w; ++x)
                        if (d.px[y * d.w + x]) cache[(p.py + y) * 320 + p.px + x] = true;
            }
        }
    }
    // Where a click at marmot t's rest line lands.
    int clic_x(const leveldata::trou& t) const { return t.x + monstre[t.typspr].w / 2; }
};

// How far the marmot of hole t stands out of it on screen e, or -1 when its
// unhit picture is not seen. In level 1 snow may have brightened a pixel
// (+128).
inline int hauteur(const memoire& m, const leveldata::trou& t, const ecran& e) {
    const image_vue& i = m.monstre[t.typspr];
    const bool neige = m.table->numero == 1;
    int meilleur = -1, meilleurs_accords = 0;
    for (int dy = 0; dy < m.table->mvt.d1; ++dy) {
        int vus = 0, accords = 0;
        for (int y = 0; y < i.h; ++y)
            for (int x = 0; x < i.w; ++x) {
                const int sx = t.x + x, sy = t.y - dy + y;
                const byte v = i.px[y * i.w + x];
                if (!v || sx > 319 || sy > 199 || sy < 0 || m.cache[sy * 320 + sx]) continue;
                ++vus;
                accords += e.at(sx, sy) == v || (neige && e.at(sx, sy) == (v | 128));
            }
        if (vus >= 12 && accords * 10 >= vus * 9 && accords > meilleurs_accords)
            meilleur = dy, meilleurs_accords = accords;
    }
    return meilleur;
}

// Clicks a marmot on its rest line once it sees it well out of its hole,
// once in an appearance, and notes what each click must score.
class Tireur : public Partie {
public:
    explicit Tireur(const memoire& m) { pour(m); }
    void joue(std::uint64_t n, const ecran& e) override {
        // The level lasts a little more than 59 s from its first frame:
        // clicks stop well before, so that each is played.
        if (n > 58 * 70 || clic_en_cours) {
            clic_en_cours = false;
            souris(0, 0, 0);
            return;
        }
        const memoire& m = *niveau_;
        for (std::size_t k = 0; k < m.table->marmots.size(); ++k) {
            const leveldata::trou& t = m.table->marmots[k];
            if (n < repos[k] || hauteur(m, t, e) < 4) continue;
            souris(m.clic_x(t), t.y, gauche);
            clic_en_cours = true;
            // Its hit picture may look like itself where the scenery
            // hides it: no second click before the appearance is over.
            repos[k] = n + std::uint64_t(m.table->mvt.d3);
            points += t.typspr + 1;
            ++coups;
            return;
        }
        souris(0, 0, 0);
    }
    void pour(const memoire& m) {
        niveau_ = &m;
        std::fill(std::begin(repos), std::end(repos), 0);
        points = coups = 0;
        clic_en_cours = false;
    }

    std::uint64_t repos[9]{};
    bool clic_en_cours = false;
    int points = 0, coups = 0;

private:
    const memoire* niveau_ = nullptr;
};

// A click point of the player is in no other marmot's reach and on no bonus.
inline void points_de_clic_a_l_ecart(const memoire& m) {
    using namespace leveldata;
    for (const trou& t : m.table->marmots) {
        const int cx = m.clic_x(t), cy = t.y;
        for (const trou& u : m.table->marmots) {
            if (&u == &t) continue;
            const bool dans = cx >= u.x && cx <= u.x + m.monstre[u.typspr].w && cy >= u.y - m.table->mvt.d1 &&
                              cy <= u.y;
            EXPECT_FALSE(dans) << t.x << "," << t.y << " reaches " << u.x << "," << u.y;
        }
        for (const leveldata::sheet& f : m.table->sheets)
            for (const piece& b : f.cuts) {
                if (b.dest != leveldata::tableau::bonus || b.vy == 0 || b.px < 0 || b.px >= 320) continue;
                EXPECT_FALSE(cx >= b.px && cx <= b.px + b.w && cy >= b.py + 2 && cy <= b.py + b.h + 1)
                    << "level " << m.table->numero << ", " << cx << "," << cy;
            }
    }
}
