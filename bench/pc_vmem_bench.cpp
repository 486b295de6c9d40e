// The machine's video-memory block forms on the frame path, each against a
// 64,000-byte memcpy in the same run ("x_memcpy").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "against_memcpy.h"
#include "pc/machine/machine.h"
#include "pc/ports.h"
#include "pc/regs.h"
#include "pc/vga/picture_lines.h"
#include "pc/vmem.h"
#include "tests/pc/vga/vga_steps.h"

namespace {

void unchained_13h_with_pictures() {
    pc::reset();
    vga_steps::unchained_13h();
    for (int p = 0; p < 4; ++p)
        for (int a = 0; a < 65536; ++a) pc::plane(p)[a] = byte(a * 7 + p);
}

// A whole page, page 3 to page 0, through the latches: write mode 1, all planes.
void BM_pc_page_copy_latches(benchmark::State& state) {
    unchained_13h_with_pictures();
    outpw(0x3CE, 0x4105);
    against_memcpy(state, [] {
        vmem_movsb(0, 48000, 16000);
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_pc_page_copy_latches)->UseManualTime();

// A picture into a page plane by plane, as p13_2_modex stores it.
void BM_pc_picture_store(benchmark::State& state) {
    unchained_13h_with_pictures();
    static std::vector<byte> plane_bytes(16000, 3);
    against_memcpy(state, [] {
        for (int p = 0; p < 4; ++p) {
            outpw(0x3C4, word((1 << p) << 8 | 0x02));
            vmem_store(48000, plane_bytes.data(), 16000);
        }
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_pc_picture_store)->UseManualTime();

// Sprite rows with transparent bytes, one plane enabled: 64,000 bytes in
// 40-byte rows, a full screen of sprites.
void BM_pc_transparent_rows(benchmark::State& state) {
    unchained_13h_with_pictures();
    static std::vector<byte> rows(64000);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = (i % 5 == 0) ? 0 : byte(i);
    outpw(0x3C4, 0x0402);
    against_memcpy(state, [] {
        for (dword i = 0; i < 64000; i += 40) vmem_store_nz(word(i / 4), rows.data() + i, 40);
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_pc_transparent_rows)->UseManualTime();

// The sprite blocks of a frame of level 1, by their bytes per row and rows,
// each to the next plane: mostly short rows, where a call's own cost counts
// beside its rows'.
void BM_pc_level_sprite_blocks(benchmark::State& state) {
    unchained_13h_with_pictures();
    struct Block {
        dword count, rows;
    };
    static constexpr Block blocks[] = {{6, 24},  {6, 24},  {6, 24},  {6, 24},  {5, 25},  {5, 25},  {2, 9},
                                       {9, 27},  {8, 32},  {8, 15},  {24, 24}, {10, 34}, {24, 44}, {24, 35},
                                       {16, 37}, {10, 38}, {10, 13}, {1, 10},  {9, 36},  {25, 44}, {15, 37}};
    static std::vector<byte> sheet(64 * 64);
    for (std::size_t i = 0; i < sheet.size(); ++i) sheet[i] = (i % 7 < 2) ? 0 : byte(i);
    against_memcpy(state, [] {
        for (int n = 0; n < 4; ++n)
            for (std::size_t i = 0; i < std::size(blocks); ++i) {
                outpw(0x3C4, word((1 << (i + n) % 4) << 8 | 0x02));
                vmem_store_nz_rows(word(16000 + 80 * (i % 8) * 20 + 4 * i), 80, sheet.data(), blocks[i].count,
                                   blocks[i].count, blocks[i].rows);
            }
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_pc_level_sprite_blocks)->UseManualTime();

// What moveflocons does per flake: one plane, latches loaded, OR written
// back; 1000 pixels over a page.
void BM_pc_or_pixels_1000(benchmark::State& state) {
    unchained_13h_with_pictures();
    outpw(0x3CE, 0x1003);
    against_memcpy(state, [] {
        for (int i = 0; i < 1000; ++i) {
            const int x = i * 97 % 320, y = i * 31 % 200;
            const word addr = word(80 * y + x / 4);
            outpw(0x3C4, word((1 << (x & 3)) << 8 | 0x02));
            vmem_read(addr);
            vmem_write(addr, 128);
        }
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_pc_or_pixels_1000)->UseManualTime();

// A whole frame of polling 3DAh on the bare machine, retrace to retrace.
void BM_pc_waitretrace(benchmark::State& state) {
    unchained_13h_with_pictures();
    against_memcpy(state, [] { vga_steps::wait_retrace(); });
}
BENCHMARK(BM_pc_waitretrace)->UseManualTime();

// The displayed page as the hosts take it: palette indices through the DAC,
// with the processor's vector line where it has one, or the plain line.
void BM_pc_displayed_rgb32(benchmark::State& state, bool vector_line) {
    pc::use_vector_line(vector_line);
    unchained_13h_with_pictures();
    static std::vector<std::uint32_t> rgb;
    against_memcpy(state, [] {
        int w, h;
        pc::displayed_rgb32(rgb, w, h);
        benchmark::DoNotOptimize(rgb.data());
    });
    pc::use_vector_line(true);
}
BENCHMARK_CAPTURE(BM_pc_displayed_rgb32, vector_line, true)->UseManualTime();
BENCHMARK_CAPTURE(BM_pc_displayed_rgb32, plain_line, false)->UseManualTime();

}  // namespace
