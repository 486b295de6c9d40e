// A level set up as its routine sets it up, with the game's own pictures and
// a made-up sound set, played frame by frame: the test sets the mouse,
// runs one frame and looks at the scene, the screen and what was heard.
#pragma once
#include <memory>

#include "game/scenes.h"
#include "game_test.h"
#include "level_sounds_test.h"
#include "pc/machine/host.h"
#include "pc/xms.h"
#include "shell/sounds.h"

template <class S>
class SceneRig {
public:
    // Level 1 ignores sc.
    explicit SceneRig(word sc = 0, Recorder* host = nullptr) : host_(host ? host : &own_) {
        pc::set_host(host_);
        pc::reset();
        std::filesystem::copy(std::filesystem::path(BRUMELT_DATA_DIR) / "pcx", data_.pcx());
        write_sounds(data_.snd(), S::table.numero);
        pc::set_data_dir(data_.pcx().parent_path().string());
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
    ~SceneRig() {
        libere(n);
        ourexitproc();
        pc::set_host(nullptr);
        pc::reset();
    }
    SceneRig(const SceneRig&) = delete;
    SceneRig& operator=(const SceneRig&) = delete;

    // One frame with the mouse at playfield (x, y).
    void image(int x, int y, int buttons = 0) {
        pc::mouse_set(2 * x, 2 * y, buttons);
        ++n.nbimage;
        ::image(n, o, start, start);
    }
    // A click: pressed in one frame, released in the next.
    void click(int x, int y) {
        image(x, y, left_button);
        image(x, y, 0);
    }
    // The slots whose sound began since the last call.
    std::vector<int> heard() {
        std::vector<int> slots;
        for (int k = 0; k < 7; ++k)
            if (starts(host_->played, k, read_)) slots.push_back(k);
        read_ = host_->played.size();
        return slots;
    }
    // The colours 0 to 254 stand turned (63 - v), or as set up.
    bool inverted() const {
        for (int i = 0; i < 765; ++i)
            if (pc::dac()[i] != 63 - original[i]) return false;
        return pc::dac()[765] == original[765];
    }
    bool normal() const { return std::equal(original.begin(), original.end(), pc::dac()); }

    S n;
    options o = right_handed();
    long start = 0;
    std::vector<byte> original;  // the DAC after the set-up

private:
    MadeUpData data_;
    Recorder own_;
    Recorder* host_;
    std::size_t read_ = 0;
};

// The picture on screen now, as palette indices.
inline std::vector<byte> on_screen() {
    std::vector<byte> px;
    int w, h;
    pc::displayed(px, w, h);
    return px;
}

// Sprite s stands at (x, y) on the screen shown: every one of its pixels that
// is not transparent and lies on the screen. Drawn on page 2, which no level
// uses, and read back.
inline bool shows(const spritetyp& s, int x, int y) {
    const word p2 = page[2];
    for (int p = 0; p < 4; ++p) std::fill_n(pc::plane(p) + p2, 16000, byte(0));
    putspriteclp(p2, 0, 0, s);
    const std::vector<byte> e = on_screen();
    int visible = 0;
    for (int r = 0; r < s.dty; ++r)
        for (int c = 0; c < s.dtx; ++c) {
            const byte v = pixel(p2, c, r);
            const int sx = x + c, sy = y + r;
            if (!v || sx < 0 || sx > 319 || sy < 0 || sy > 199) continue;
            if (e[std::size_t(sy) * 320 + sx] != v) return false;
            ++visible;
        }
    return visible > 0;
}
