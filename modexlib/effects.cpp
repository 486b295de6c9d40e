// Screen effects: the falling snow, sine tables and the scan-line wobble.
#include <cmath>

#include "modexlib/modexlib.h"
#include "modexlib/vga_registers.h"
#include "pc/dos.h"

using namespace vga_registers;

point flocon[1000];

namespace {

constexpr int flake_count = 1000;
constexpr int bottom_row = 199;
constexpr word snow_bit = 128;  // OR-ed in: the brightened half of pal128
// Written back after a wobble. Kept: mode 13h itself has 54h, so the picture
// stays four pixels off afterwards, as the library always left it.
constexpr byte hretrace_after_wobble = 0x55;

// 0 to m-1: r*m/32768 in 32-bit arithmetic.
std::int16_t rnd(int m) { return std::int16_t(dos::rand() * m / 32768); }

// A flake past the bottom starts again at the top: new column, then new speed.
void respawn(point& f) {
    f.x = rnd(319);
    f.y = 0;
    f.p = byte(rnd(5) + 1);
}

}  // namespace

void init_flocons() {
    for (point& f : flocon) {
        f.x = rnd(319);
        f.y = rnd(199);
        f.p = byte(rnd(5) + 1);
    }
}

void moveflocons(std::int16_t n) {
    // Kept: the remainder, not a clamp: 1000 moves no flake, 1001 only the first.
    const int count = n % flake_count;
    if (count <= 0) return;
    // putpixelOR for each flake, with the OR function set once for them all;
    // the machine takes the flakes' pixels in one call, in their order.
    data_rotate(rotate_or);
    dword pixels[flake_count];
    const word page = vpage;
    for (int i = 0; i < count; ++i) {
        point& f = flocon[i];
        f.y = std::int16_t(f.y + f.p);
        if (f.y > bottom_row) respawn(f);
        pixels[i] = latched_pixel(page, word(f.x), word(f.y));
    }
    vmem_pixels_through_latches(pixels, dword(count), byte(snow_bit));
    data_rotate(rotate_replace);
}

void sinus_gen(std::int16_t* sinus, std::int16_t periode, std::int16_t amplitude, std::int16_t offset) {
    constexpr double pi = 3.141592653;
    for (int i = 0; i < periode; ++i) {
        sinus[i] = std::int16_t(int(amplitude * std::sin(2 * i * pi / periode) + offset));
    }
}

void make_wob(word wob_pos, word wob_hauteur, word wob_offset) {
    // 84 + 4 sin(2 pi i / 64), rounded: the horizontal retrace start per line.
    // clang-format off
    static constexpr std::int16_t sinus[64] = {
        84, 84, 85, 85, 86, 86, 86, 87, 87, 87, 87, 88, 88, 88, 88, 88,
        88, 88, 88, 88, 88, 88, 87, 87, 87, 87, 86, 86, 86, 85, 85, 84,
        84, 84, 83, 83, 82, 82, 82, 81, 81, 81, 81, 80, 80, 80, 80, 80,
        80, 80, 80, 80, 80, 80, 81, 81, 81, 81, 82, 82, 82, 83, 83, 84,
    };
    // clang-format on
    dos::disable();
    waitretrace();
    word k = 0;
    for (;;) {
        ++k;
        const word d = word(k - wob_pos);
        const byte entry = byte(sinus[word(d + wob_offset) % 64]);
        while (!(inp(input_status_1) & status_display_off)) {}
        while (inp(input_status_1) & status_display_off) {}
        if (k < wob_pos) continue;
        set_reg(crtc_index, crtc_hretrace_start, entry);
        if (d >= wob_hauteur) break;
    }
    while (inp(input_status_1) & status_display_off) {}
    set_reg(crtc_index, crtc_hretrace_start, hretrace_after_wobble);
    dos::enable();
}
