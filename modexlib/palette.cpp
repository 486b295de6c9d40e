// The DAC palette and the light effects built on it. The effects work on
// 768-byte buffers on the stack, so none of them can fail for want of memory.
#include <algorithm>
#include <array>
#include <cstring>

#include "modexlib/modexlib.h"
#include "modexlib/vga_registers.h"

using namespace vga_registers;

byte palette[768];
byte palsav[768];

namespace {

using palbuf = std::array<byte, 768>;
constexpr int fade_steps = 63;  // a fade covers the whole 0..63 component range
constexpr byte max_component = 63;

}  // namespace

// One step of a flash (dir +1) or a dip (dir -1): calls 1 to away_last move
// every component of palette away from palsav, calls after back_after bring
// it back, and the call after over_after ends the effect without a write.
static int light_step(std::int16_t* count, int away_last, int back_after, int over_after, int dir) {
    if (*count <= -1) return 0;
    ++*count;
    if (*count >= 1 && *count <= away_last) {
        for (byte& c : palette) {
            if (dir > 0 ? c < max_component : c > 0) c = byte(c + dir);
        }
    }
    if (*count > back_after) {
        for (int i = 0; i < 768; ++i) {
            if (dir > 0 ? palette[i] > palsav[i] : palette[i] < palsav[i]) palette[i] = byte(palette[i] - dir);
        }
    }
    if (*count > over_after) {
        *count = -1;
        return 0;
    }
    setpal(palette);
    return 1;
}

void setpal(const byte* pal) {
    outp(dac_write_index, 0);
    for (int i = 0; i < 768; ++i) {
        outp(dac_data, pal[i]);
    }
}

void getpal(byte* pal) {
    outp(dac_read_index, 0);
    for (int i = 0; i < 768; ++i) {
        pal[i] = inp(dac_data);
    }
}

void rotpal(int start, int end) {
    palbuf pal;
    getpal(pal.data());
    byte* entries = pal.data();
    byte kept[3];
    std::memcpy(kept, entries + 3 * start, 3);
    if (start < end) {
        std::memmove(entries + 3 * start, entries + 3 * (start + 1), 3 * (end - start));
    } else if (start > end) {
        std::memmove(entries + 3 * (end + 1), entries + 3 * end, 3 * (start - end));
    }
    std::memcpy(entries + 3 * end, kept, 3);
    setpal(entries);
}

void fade_out() {
    palbuf pal;
    getpal(pal.data());
    for (int step = 0; step < fade_steps; ++step) {
        for (byte& c : pal) {
            if (c > 0) --c;
        }
        waitretrace();
        setpal(pal.data());
    }
}

void fade_in(const char* s, word adr) {
    loadpcx(s);
    palbuf target;
    palbuf work{};
    getpal(target.data());
    setpal(work.data());
    p13_2_modex(adr, 16000);
    setstart(adr);
    for (int step = 0; step < fade_steps; ++step) {
        for (int i = 0; i < 768; ++i) {
            if (work[i] < target[i]) ++work[i];
        }
        waitretrace();
        setpal(work.data());
    }
}

void pal128() {
    palbuf pal;
    getpal(pal.data());
    for (int i = 0; i < 384; ++i) {
        pal[384 + i] = byte(std::min(2 * pal[i], int(max_component)));
    }
    setpal(pal.data());
    getpal(palette);
}

bool jour_reads_card = true;

void jour() {
    if (jour_reads_card) getpal(palette);
    for (int i = 96; i <= 155; ++i) {
        if (palette[i] < 60) ++palette[i];
    }
    if (palette[281] > 0) --palette[281];
    setpal(palette);
}

int eclaire(std::int16_t* count) { return light_step(count, 4, 4, 7, +1); }

int eteint(std::int16_t* count) { return light_step(count, 31, 32, 64, -1); }

// The card's palette becomes the one eclaire and eteint return to.
void savpal() { getpal(palsav); }
