// The mouse driver behind interrupt 33h, function in AX. Positions are in
// the driver's units inside its range; the host moves the pointer
// absolutely, so the sensitivity is kept but has nothing to scale.
#include "pc/internal/devices.h"
#include "pc/machine/machine.h"
#include "pc/regs.h"

namespace pc {
namespace {

constexpr word buttons_fitted = 3;

struct Mouse {
    int x = 0, y = 0;
    word buttons = 0;
    int x_min = 0, x_max = 639, y_min = 0, y_max = 199;
    word speed_x = 50, speed_y = 50, double_speed = 64;
} mouse;

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

void keep_inside() {
    mouse.x = clamp(mouse.x, mouse.x_min, mouse.x_max);
    mouse.y = clamp(mouse.y, mouse.y_min, mouse.y_max);
}

void set_range(int& lo, int& hi, word a, word b) {
    // the driver takes the two limits in either order
    lo = std::int16_t(a) < std::int16_t(b) ? std::int16_t(a) : std::int16_t(b);
    hi = std::int16_t(a) < std::int16_t(b) ? std::int16_t(b) : std::int16_t(a);
    keep_inside();
}

// Reset: the range of the whole 640 by 200 virtual screen, the pointer in
// its middle, the default speeds.
void driver_reset(REGS* r) {
    word held = mouse.buttons;  // the hand still holds what it holds
    mouse = Mouse{};
    mouse.x = 320;
    mouse.y = 100;
    mouse.buttons = held;
    r->x.ax = 0xFFFF;  // a driver is installed
    r->x.bx = buttons_fitted;
}

}  // namespace

void mouse_reset() { mouse = Mouse{}; }

void mouse_set(int x, int y, int buttons) {
    mouse.x = x;
    mouse.y = y;
    mouse.buttons = word(buttons & 0x07);
    keep_inside();
}

void mouse_range(int& x_min, int& x_max, int& y_min, int& y_max) {
    x_min = mouse.x_min, x_max = mouse.x_max, y_min = mouse.y_min, y_max = mouse.y_max;
}

void mouse_interrupt(REGS* r) {
    switch (r->x.ax) {
    case 0x00: return driver_reset(r);
    case 0x03:  // position and buttons (bit 0 left, 1 right, 2 middle)
        r->x.bx = mouse.buttons;
        r->x.cx = word(mouse.x);
        r->x.dx = word(mouse.y);
        return;
    case 0x04:
        mouse.x = std::int16_t(r->x.cx);
        mouse.y = std::int16_t(r->x.dx);
        keep_inside();
        return;
    case 0x07: return set_range(mouse.x_min, mouse.x_max, r->x.cx, r->x.dx);
    case 0x08: return set_range(mouse.y_min, mouse.y_max, r->x.cx, r->x.dx);
    case 0x1A:
        mouse.speed_x = r->x.bx;
        mouse.speed_y = r->x.cx;
        mouse.double_speed = r->x.dx;
        return;
    case 0x24:  // version 8.0, a PS/2 mouse, so no interrupt line
        r->x.bx = 0x0800;
        r->h.ch = 0x04;
        r->h.cl = 0x00;
        return;
    default: return;
    }
}

}  // namespace pc
