// One frame of each level with the game's own pictures: the frame as the
// level draws it, then the shown page turned into the host's 32-bit
// picture; each against a 64,000-byte memcpy in the same run ("x_memcpy").
// The mouse stays still and fires nothing; the busy forms keep an explosion
// (levels 2 and 4) or the lightning (level 3) running in every frame. The
// conversion takes the processor's vector line where it has one; the
// _plain_line form of level 1 takes the plain one.
#include <benchmark/benchmark.h>

#include "against_memcpy.h"
#include "game/scenes.h"
#include "pc/dos.h"
#include "pc/machine/machine.h"
#include "pc/vga/picture_lines.h"
#include "pc/xms.h"
#include "shell/sounds.h"

namespace {

// The most a level's frame may cost, drawing and conversion.
constexpr double frame_goal = 25;

template <class S, class F>
void niveau(benchmark::State& state, F every_frame, bool vector_line = true) {
    pc::use_vector_line(vector_line);
    pc::reset();
    pc::set_sound_device_available(false);
    pc::set_data_dir(BRUMELT_DATA_DIR);
    init_xms();
    init_mouse();
    initsounds();
    dos::srand(1234);
    init_modex();
    S n;
    options o{};
    o.sens_x = 48, o.sens_y = 72, o.doub = 5000;
    long start;
    if constexpr (requires { installe(n, o); })
        start = installe(n, o);
    else
        start = installe(n, o, 0);
    pc::mouse_set(600, 380, 0);
    std::vector<std::uint32_t> rgb;
    int w, h;
    against_memcpy(
        state,
        [&] {
            every_frame(n);
            ++n.nbimage;
            image(n, o, start, start);
            pc::displayed_rgb32(rgb, w, h);
            benchmark::DoNotOptimize(rgb.data());
        },
        vector_line ? frame_goal : 0);
    libere(n);
    ourexitproc();
    pc::use_vector_line(true);
}

void nothing_more(auto&) {}

// The bazooka held, an explosion at the middle of the screen always running.
void explosion_running(auto& n) {
    n.j1.arme[1] = 1, n.j1.ammo[1] = 5;
    if (n.bazouk != 0) return;
    for (int i = 11; i <= 15; ++i) {
        n.bonus[i].px = std::int16_t(160 - n.bonus[i].dtx / 2);
        n.bonus[i].py = std::int16_t(100 - n.bonus[i].dty / 2);
    }
    n.bazouk = 1;
}

void lightning_running(scene3& n) {
    if (n.magie == 0) n.magie = 1;
}

void BM_niveau1(benchmark::State& s) { niveau<scene1>(s, nothing_more<scene1>); }
void BM_niveau1_plain_line(benchmark::State& s) { niveau<scene1>(s, nothing_more<scene1>, false); }
void BM_niveau2(benchmark::State& s) { niveau<scene2>(s, nothing_more<scene2>); }
void BM_niveau2_explosion(benchmark::State& s) { niveau<scene2>(s, explosion_running<scene2>); }
void BM_niveau3(benchmark::State& s) { niveau<scene3>(s, nothing_more<scene3>); }
void BM_niveau3_eclairs(benchmark::State& s) { niveau<scene3>(s, lightning_running); }
void BM_niveau4(benchmark::State& s) { niveau<scene4>(s, nothing_more<scene4>); }
void BM_niveau4_explosion(benchmark::State& s) { niveau<scene4>(s, explosion_running<scene4>); }
BENCHMARK(BM_niveau1)->UseManualTime();
BENCHMARK(BM_niveau1_plain_line)->UseManualTime();
BENCHMARK(BM_niveau2)->UseManualTime();
BENCHMARK(BM_niveau2_explosion)->UseManualTime();
BENCHMARK(BM_niveau3)->UseManualTime();
BENCHMARK(BM_niveau3_eclairs)->UseManualTime();
BENCHMARK(BM_niveau4)->UseManualTime();
BENCHMARK(BM_niveau4_explosion)->UseManualTime();

}  // namespace
