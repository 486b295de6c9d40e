// The library's frame path, each figure also given as "x_memcpy": its time
// over that of a plain 64,000-byte memcpy timed beside it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "against_memcpy.h"
#include "content/lib/pcxfile.h"
#include "modexlib/modexlib.h"
#include "pc/machine/machine.h"

namespace {

// The timed loop, with the copy beside each iteration.
template <class F>
void measure(benchmark::State& state, F body, double goal = 0) {
    against_memcpy(state, body, goal);
}

void picture() {
    for (int i = 0; i < 64000; ++i) {
        vscreen[i] = byte(i % 320 + i / 320);
    }
}

void screen() {
    pc::reset();
    init_modex();
    picture();
    p13_2_modex(page[3], 16000);
}

// A sprite sheet of the given size with a transparent border, as the game's
// marmots and digits are.
spritetyp sheet_sprite(std::int16_t dtx, std::int16_t dty) {
    for (int r = 0; r < dty; ++r) {
        for (int c = 0; c < dtx; ++c) {
            const bool edge = r < 2 || c < 2 || r >= dty - 2 || c >= dtx - 2 || (r + c) % 7 == 0;
            vscreen[320 * r + c] = edge ? 0 : byte(1 + (r * 3 + c) % 120);
        }
    }
    spritetyp s;
    getsprite(0, dtx, dty, &s);
    return s;
}

// A background as the levels have them: bands of sky, hills, and a textured
// foreground, written as a PCX file into a data folder of its own.
const char* bench_pcx() {
    content::Image img;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const int hill = 120 + (x * 7 % 40) - 20;
            img.px[320 * y + x] = y < hill ? byte(1 + y / 8) : byte(64 + (x * 13 + y * 7) % 100);
        }
    }
    for (int i = 0; i < 256; ++i) img.pal[i] = {byte(i), byte(255 - i), byte(i / 2)};
    const auto dir = std::filesystem::temp_directory_path() / "modexlib-bench";
    std::filesystem::create_directories(dir / "pcx");
    content::write_pcx((dir / "pcx" / "bench.pcx").string(), img);
    pc::set_data_dir(dir.string());
    return "..\\pcx\\bench.pcx";
}

// The copy itself, for its time in this run (x_memcpy near 1).
void BM_memcpy64000(benchmark::State& state) {
    static byte src[64000], dst[64000];
    measure(state, [&] {
        benchmark::DoNotOptimize(src);
        std::memcpy(dst, src, 64000);
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_memcpy64000)->UseManualTime();

void BM_copyscreen(benchmark::State& state) {
    screen();
    measure(state, [&] { copyscreen(page[3], page[0]); });
}
BENCHMARK(BM_copyscreen)->UseManualTime();

void BM_p13_2_modex(benchmark::State& state) {
    screen();
    measure(state, [&] { p13_2_modex(page[3], 16000); });
}
BENCHMARK(BM_p13_2_modex)->UseManualTime();

void BM_putspriteclp_64x64(benchmark::State& state) {
    screen();
    spritetyp s = sheet_sprite(64, 64);
    measure(state, [&] { putspriteclp(page[0], 101, 57, s); });
    freesprite(&s);
}
BENCHMARK(BM_putspriteclp_64x64)->UseManualTime();

void BM_moveflocons_999(benchmark::State& state) {
    screen();
    init_flocons();
    measure(state, [&] { moveflocons(999); });
}
BENCHMARK(BM_moveflocons_999)->UseManualTime();

void BM_loadpcx_320x200(benchmark::State& state) {
    pc::reset();
    const char* name = bench_pcx();
    measure(state, [&] { loadpcx(name); });
}
BENCHMARK(BM_loadpcx_320x200)->UseManualTime();

// One frame of a level: background into the hidden page, 30 sprites (some
// across the edges), 999 flakes, the cursor, the flip, and (argument 1) the
// displayed page turned into the host's 32-bit picture; argument 0 times the
// library's drawing alone.
void BM_level_frame(benchmark::State& state) {
    const bool convert = state.range(0) != 0;
    screen();
    pal128();
    init_flocons();
    std::vector<spritetyp> sprites;
    sprites.reserve(30);
    for (int i = 0; i < 30; ++i) {
        sprites.push_back(sheet_sprite(std::int16_t(24 + 4 * (i % 5)), std::int16_t(20 + 2 * (i % 7))));
    }
    spritetyp cursor = sheet_sprite(32, 32);
    std::vector<std::uint32_t> rgb;
    int w, h;
    int frame = 0;
    measure(
        state,
        [&] {
            copyscreen(page[3], vpage);
            for (int i = 0; i < 30; ++i) {
                const spritetyp& s = sprites[i];
                const int x = (i * 37 + frame) % 360 - 20, y = (i * 23) % 220 - 10;
                if (i % 3 == 0) {
                    putspriteclp(vpage, std::int16_t(x), std::int16_t(y), s);
                } else {
                    putsprite(vpage, std::int16_t(40 + (i * 31) % 240), std::int16_t(10 + (i * 13) % 160), s);
                }
            }
            moveflocons(999);
            putspriteclp(vpage, std::int16_t(frame % 320 - 15), 90, cursor);
            switchp();
            if (convert) {
                pc::displayed_rgb32(rgb, w, h);
                benchmark::DoNotOptimize(rgb.data());
            }
            ++frame;
        },
        convert ? 25 : 0);
    for (spritetyp& s : sprites) freesprite(&s);
    freesprite(&cursor);
}
BENCHMARK(BM_level_frame)->ArgName("picture")->Arg(1)->Arg(0)->UseManualTime();

}  // namespace
