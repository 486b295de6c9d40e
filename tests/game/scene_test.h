// A level set up as its routine sets it up, with the game's own pictures and
// a made-up sound set, played frame by frame: the test sets the mouse,
// runs one frame and looks at the scene, the screen and what was heard.
#pragma once
#include <memory>

#include "game/scenes.h"
#include "jeu_test.h"
#include "pc/machine/host.h"
#include "pc/xms.h"
#include "shell/sounds.h"
#include "sons_test.h"

template <class S>
class Banc {
public:
    // Level 1 ignores sc.
    explicit Banc(word sc = 0, Recorder* hote = nullptr) : hote_(hote ? hote : &propre_) {
        pc::set_host(hote_);
        pc::reset();
        std::filesystem::copy(std::filesystem::path(BRUMELT_DATA_DIR) / "pcx", donnees_.pcx());
        ecrit_sons(donnees_.snd(), S::table.numero);
        pc::set_data_dir(donnees_.pcx().parent_path().string());
        pc::set_calendar_start(1000000);
        init_xms();
        init_mouse();
        initsounds();
        dos::srand(1234);
        init_modex();
        if constexpr (requires { installe(n, o); })
            start = installe(n, o);
        else
            start = installe(n, o, sc);
        original.assign(pc::dac(), pc::dac() + 768);
        last = 0;  // no button held over from an earlier test
    }
    ~Banc() {
        libere(n);
        ourexitproc();
        pc::set_host(nullptr);
        pc::reset();
    }
    Banc(const Banc&) = delete;
    Banc& operator=(const Banc&) = delete;

    // One frame with the mouse at playfield (x, y).
    void image(int x, int y, int boutons = 0) {
        pc::mouse_set(2 * x, 2 * y, boutons);
        ++n.nbimage;
        ::image(n, o, start, start);
    }
    // A click: pressed in one frame, released in the next.
    void clic(int x, int y) {
        image(x, y, gauche);
        image(x, y, 0);
    }
    // The slots whose sound began since the last call.
    std::vector<int> entendus() {
        std::vector<int> slots;
        for (int k = 0; k < 7; ++k)
            if (departs(hote_->played, k, lu_)) slots.push_back(k);
        lu_ = hote_->played.size();
        return slots;
    }
    // The colours 0 to 254 stand turned (63 - v), or as set up.
    bool negatif() const {
        for (int i = 0; i < 765; ++i)
            if (pc::dac()[i] != 63 - original[i]) return false;
        return pc::dac()[765] == original[765];
    }
    bool normal() const { return std::equal(original.begin(), original.end(), pc::dac()); }

    S n;
    options o = droitier();
    long start = 0;
    std::vector<byte> original;  // the DAC after the set-up

private:
    Donnees donnees_;
    Recorder propre_;
    Recorder* hote_;
    std::size_t lu_ = 0;
};

// The picture on screen now, as palette indices.
inline std::vector<byte> a_l_ecran() {
    std::vector<byte> px;
    int w, h;
    pc::displayed(px, w, h);
    return px;
}

// Sprite s stands at (x, y) on the screen shown: every one of its pixels that
// is not transparent and lies on the screen. Drawn on page 2, which no level
// uses, and read back.
inline bool montre(const spritetyp& s, int x, int y) {
    const word p2 = page[2];
    for (int p = 0; p < 4; ++p) std::fill_n(pc::plane(p) + p2, 16000, byte(0));
    putspriteclp(p2, 0, 0, s);
    const std::vector<byte> e = a_l_ecran();
    int vus = 0;
    for (int r = 0; r < s.dty; ++r)
        for (int c = 0; c < s.dtx; ++c) {
            const byte v = pixel(p2, c, r);
            const int sx = x + c, sy = y + r;
            if (!v || sx < 0 || sx > 319 || sy < 0 || sy > 199) continue;
            if (e[std::size_t(sy) * 320 + sx] != v) return false;
            ++vus;
        }
    return vus > 0;
}
