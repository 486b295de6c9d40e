// Sprites: images stored plane block by plane block, 0 transparent, cut from
// vscreen and drawn into a page one map-mask write per block.
#include <algorithm>

#include "modexlib/fatal.h"
#include "modexlib/modexlib.h"
#include "modexlib/vga_registers.h"
#include "pc/dos.h"
#include "pc/vmem.h"

using namespace vga_registers;

namespace {

constexpr int row_bytes = 80;
constexpr int screen_w = 320;
constexpr int screen_h = 200;

// Block k holds the sprite columns k, k+4, k+8, ...
int block_columns(int dtx, int k) { return dtx / 4 + (k < dtx % 4 ? 1 : 0); }

// The unclipped draw: each source row of a block goes add_y/100 of a row
// further in 'direction' (+80 down, -80 up). Kept: addresses are 16-bit, so
// a sprite partly off the screen wraps inside the 64 KB of video memory just
// as it did on the card, and nothing outside it is ever touched.
void draw_scaled(word pg_ofs, int x, int y, int add_y, int direction, const spritetyp& s) {
    const int shift = x & 3;
    const word start = word(pg_ofs + row_bytes * y + (x >> 2));
    const byte* src = s.adr;
    for (int k = 0; k < 4; ++k) {
        const int n = block_columns(s.dtx, k);
        if (n <= 0) continue;
        const int plane = shift + k;
        map_mask(byte(1 << (plane & 3)));
        word dst = word(start + (plane >= 4 ? 1 : 0));
        int rel_y = 0;
        // Rows on consecutive lines go in one block store. A run ends with
        // the first row after which rel_y reaches 100: the next row repeats
        // its line.
        for (int r = 0; r < s.dty;) {
            const int left = s.dty - r;
            const int rows = add_y > 0 ? std::min(left, (100 - rel_y + add_y - 1) / add_y) : left;
            vmem_store_nz_rows(dst, word(direction), src + r * n, dword(n), dword(n), dword(rows));
            rel_y += rows * add_y;
            int advance = rows;
            if (rel_y >= 100) {
                rel_y -= 100;
                --advance;
            }
            dst = word(dst + advance * direction);
            r += rows;
        }
        src += n * s.dty;
    }
}

// Columns 4j .. 4j+3 of a row to the j-th byte of the four blocks; the
// pointers never overlap, so the compiler does sixteen groups at a time.
void split_columns(const byte* __restrict row, byte* __restrict b0, byte* __restrict b1, byte* __restrict b2,
                   byte* __restrict b3, int groups) {
    for (int j = 0; j < groups; ++j) {
        b0[j] = row[4 * j];
        b1[j] = row[4 * j + 1];
        b2[j] = row[4 * j + 2];
        b3[j] = row[4 * j + 3];
    }
}

}  // namespace

void getsprite(word ofs, std::int16_t dtx, std::int16_t dty, spritetyp* dsprite) {
    const std::size_t size = std::size_t(dtx > 0 ? dtx : 0) * std::size_t(dty > 0 ? dty : 0);
    byte* image = static_cast<byte*>(dos::farmalloc(dword(size > 0 ? size : 1)));
    if (!image) modex_fatal("Pas assez de m\x82moire pour un sprite de %dx%d", dtx, dty);
    *dsprite = spritetyp{image, dtx, dty, 0, 0, 0, 0};
    if (size == 0) return;
    // one pass over each row into the four blocks
    byte* b0 = image;
    byte* b1 = b0 + block_columns(dtx, 0) * dty;
    byte* b2 = b1 + block_columns(dtx, 1) * dty;
    byte* b3 = b2 + block_columns(dtx, 2) * dty;
    const int whole = dtx / 4;
    const int rest = dtx % 4;
    for (int r = 0; r < dty; ++r) {
        const byte* row = vscreen + ofs + screen_w * r;
        split_columns(row, b0, b1, b2, b3, whole);
        const byte* tail = row + 4 * whole;
        if (rest > 0) b0[whole] = tail[0];
        if (rest > 1) b1[whole] = tail[1];
        if (rest > 2) b2[whole] = tail[2];
        b0 += block_columns(dtx, 0);
        b1 += block_columns(dtx, 1);
        b2 += block_columns(dtx, 2);
        b3 += block_columns(dtx, 3);
    }
}

void freesprite(spritetyp* s) { dos::farfree(s->adr); }

void putsprite(word pg_ofs, std::int16_t x, std::int16_t y, spritetyp ssprite) {
    draw_scaled(pg_ofs, x, y, 0, row_bytes, ssprite);
}

void putspritescl(word pg_ofs, std::int16_t x, std::int16_t y, std::int16_t scale_y, spritetyp ssprite) {
    const int magnitude = scale_y < 0 ? -scale_y : scale_y;
    draw_scaled(pg_ofs, x, y, 100 - magnitude, scale_y >= 0 ? row_bytes : -row_bytes, ssprite);
}

void putspriteclp(word pg_ofs, std::int16_t x, std::int16_t y, spritetyp ssprite) {
    const int dtx = ssprite.dtx;
    const int dty = ssprite.dty;
    if (x > screen_w - 1 || x + dtx < 1 || y + dty < 1 || y > screen_h - 1) return;
    const int clip_up = y < 0 ? -y : 0;
    const int clip_dn = y + dty > screen_h ? y + dty - screen_h : 0;
    const int rows = dty - clip_up - clip_dn;
    const int top = y + clip_up;

    graphics_mode(write_mode_0);
    const byte* block = ssprite.adr;
    for (int k = 0; k < 4; ++k) {
        const int n = block_columns(dtx, k);
        if (n <= 0) continue;
        // Screen x of the block's column j is x0 + 4j; keep the j on screen.
        const int x0 = x + k;
        const int first = x0 < 0 ? (3 - x0) / 4 : 0;
        const int end = x0 > screen_w - 1 ? 0 : std::min(n, (screen_w - 1 - x0) / 4 + 1);
        if (first < end) {
            const int sx = x0 + 4 * first;
            map_mask(byte(1 << (sx & 3)));
            const word dst = word(pg_ofs + row_bytes * top + sx / 4);
            const byte* src = block + clip_up * n + first;
            // a negative height passes the tests above and draws nothing
            if (rows > 0) vmem_store_nz_rows(dst, row_bytes, src, dword(n), dword(end - first), dword(rows));
        }
        block += n * dty;
    }
}
