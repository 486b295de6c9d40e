// Sequencer, ports 3C4h (index) / 3C5h (data).
#include "pc/vga/vga.h"

namespace pc {

void sc_write_other(byte value) {
    if (vga.sc_index == sc_clocking_mode) picture_changed();  // the screen-off bit
    switch (vga.sc_index) {
    case 0x00:  // reset: the card keeps its memory on this machine
        vga.sc[0x00] = value & 0x03;
        break;
    case sc_clocking_mode:
        // bit 0 8/9-dot characters, bit 3 dot clock / 2, bit 5 screen off
        vga.sc[sc_clocking_mode] = value & 0x3D;
        break;
    case 0x03:  // character map select (text fonts)
        vga.sc[0x03] = value & 0x3F;
        break;
    case sc_memory_mode:
        // bit 1 extended memory, bit 2 odd/even off, bit 3 chain 4
        vga.sc[sc_memory_mode] = value & 0x0E;
        break;
    default: break;
    }
    decode_access_plan();
}

}  // namespace pc
