// The mouse driver behind interrupt 33h, function in AX. Positions are in
// the driver's units inside its range; the host moves the pointer
// absolutely, so the sensitivity is kept but has nothing to scale.
//
// No click is lost between two reads: a button pressed and released since
// the last read of function 03h is reported pressed by the next one, and
// released by the one after; one released and pressed again is reported
// released, then pressed. A press held across reads reads as held. Unlike
// a DOS driver's polled state, a tap of a few milliseconds reaches a
// program that reads the mouse once a frame.
#include "pc/internal/devices.h"
#include "pc/machine/machine.h"
#include "pc/regs.h"

namespace pc {
namespace {

constexpr word buttons_fitted = 3;

struct Counter {
    word count = 0;
    int x = 0, y = 0;  // where the last one happened
};

struct Mouse {
    int x = 0, y = 0;
    word buttons = 0;
    word reported = 0;                // what the last read of 03h gave
    word pressed = 0, released = 0;   // changes since that read
    Counter presses[3], releases[3];  // functions 05h and 06h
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
    mouse.reported = held;
    r->x.ax = 0xFFFF;  // a driver is installed
    r->x.bx = buttons_fitted;
}

// Function 03h's buttons: see the top of the file.
word read_buttons() {
    word out = word((~mouse.reported & (mouse.buttons | mouse.pressed)) |
                    (mouse.reported & mouse.buttons & ~mouse.released));
    mouse.reported = out;
    mouse.pressed = mouse.released = 0;
    return out;
}

// Functions 05h and 06h: the count since the last call for that button,
// then cleared; where the last one was.
void read_counter(REGS* r, Counter* counters) {
    word b = r->x.bx;
    r->x.ax = mouse.buttons;
    if (b > 2) {
        r->x.bx = r->x.cx = r->x.dx = 0;
        return;
    }
    Counter& c = counters[b];
    r->x.bx = c.count;
    r->x.cx = word(c.x);
    r->x.dx = word(c.y);
    c.count = 0;
}

}  // namespace

void mouse_reset() { mouse = Mouse{}; }

void mouse_set(int x, int y, int buttons) {
    mouse.x = x;
    mouse.y = y;
    keep_inside();
    word now = word(buttons & 0x07);
    word down = word(now & ~mouse.buttons), up = word(mouse.buttons & ~now);
    mouse.pressed |= down;
    mouse.released |= up;
    for (int b = 0; b < 3; ++b) {
        Counter* c = down >> b & 1 ? &mouse.presses[b] : up >> b & 1 ? &mouse.releases[b] : nullptr;
        if (!c) continue;
        ++c->count;
        c->x = mouse.x, c->y = mouse.y;
    }
    mouse.buttons = now;
}

void mouse_position(int& x, int& y) { x = mouse.x, y = mouse.y; }

void mouse_range(int& x_min, int& x_max, int& y_min, int& y_max) {
    x_min = mouse.x_min, x_max = mouse.x_max, y_min = mouse.y_min, y_max = mouse.y_max;
}

void mouse_interrupt(REGS* r) {
    switch (r->x.ax) {
    case 0x00: return driver_reset(r);
    case 0x03:  // position and buttons (bit 0 left, 1 right, 2 middle)
        r->x.bx = read_buttons();
        r->x.cx = word(mouse.x);
        r->x.dx = word(mouse.y);
        return;
    case 0x04:
        mouse.x = std::int16_t(r->x.cx);
        mouse.y = std::int16_t(r->x.dx);
        keep_inside();
        return;
    case 0x05: return read_counter(r, mouse.presses);
    case 0x06: return read_counter(r, mouse.releases);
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
