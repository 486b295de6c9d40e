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
