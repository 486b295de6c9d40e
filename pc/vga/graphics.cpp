// Graphics Controller, ports 3CEh (index) / 3CFh (data).
#include "pc/vga/vga.h"

namespace pc {

void gc_write(byte value) {
    static constexpr byte widths[9] = {
        0x0F,  // 00h set/reset: the value a plane gets in write modes 0 and 3
        0x0F,  // 01h enable set/reset, per plane, write mode 0
        0x0F,  // 02h color compare, read mode 1
        0x1F,  // 03h data rotate: bits 0-2 rotate count, bits 3-4 function
               //     (00 replace, 01 AND, 10 OR, 11 XOR with the latch)
        0x03,  // 04h read map select: the plane read mode 0 returns
        0x7B,  // 05h mode: bits 0-1 write mode, bit 3 read mode,
               //     bit 4 odd/even, bit 5 shift interleave, bit 6 256-colour
        0x0F,  // 06h miscellaneous: graphics/text, memory map
        0x0F,  // 07h color don't care, read mode 1
        0xFF,  // 08h bit mask: bits taken from the data, the rest from the latch
    };
    if (vga.gc_index < 9) vga.gc[vga.gc_index] = value & widths[vga.gc_index];
    decode_access_plan();
}

}  // namespace pc
