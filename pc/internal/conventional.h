// The first megabyte of the machine's address space and the fixed places in
// it: the BIOS data area, the text screen, the video BIOS.
#pragma once
#include "pc/internal/guard.h"

#include "pc/types.h"

namespace pc {

constexpr dword conventional_size = 0x100000;
constexpr word bda_seg = 0x0040;
constexpr word text_seg = 0xB800;
constexpr word video_bios_seg = 0xC000;

// BIOS data area offsets.
enum : word {
    bda_video_mode = 0x49,
    bda_columns = 0x4A,
    bda_cursor = 0x50,  // column, row of page 0
    bda_rows_minus_one = 0x84,
    bda_kbd_head = 0x1A,
    bda_kbd_tail = 0x1C,
    bda_kbd_start = 0x80,
    bda_kbd_end = 0x82,
    bda_kbd_buffer = 0x1E,
    bda_kbd_buffer_end = 0x3E,
};

byte* linear(dword address);
// Where a pointer into conventional memory lies; one outside it has no far
// address (std::logic_error).
dword linear_address(const void* p);
// Little-endian values at p, as the x86 keeps them.
inline word peek_word(const byte* p) { return word(p[0] | p[1] << 8); }
inline dword peek_dword(const byte* p) { return p[0] | p[1] << 8 | p[2] << 16 | dword(p[3]) << 24; }
word peekw(word seg, word off);
void pokew(word seg, word off, word value);
void memory_reset();

}  // namespace pc
