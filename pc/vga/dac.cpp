// The palette DAC: 3C7h sets the entry to read, 3C8h the entry to write,
// 3C9h moves the components red, green, blue of one entry after the other
// and then steps to the next entry. Components are 6 bits.
#include "pc/vga/vga.h"

namespace pc {

// One address register serves both directions, as on the card.
void dac_select(byte index) {
    vga.dac_index = index;
    vga.dac_component = 0;
}

void dac_write(byte value) {
    vga.dac_incoming[vga.dac_component] = value & 0x3F;
    if (++vga.dac_component < 3) return;
    // the entry changes when its third component arrives
    picture_changed();
    for (int c = 0; c < 3; ++c) vga.dac[vga.dac_index * 3 + c] = vga.dac_incoming[c];
    vga.dac_component = 0;
    ++vga.dac_index;
}

byte dac_read() {
    byte value = vga.dac[vga.dac_index * 3 + vga.dac_component];
    if (++vga.dac_component == 3) {
        vga.dac_component = 0;
        ++vga.dac_index;
    }
    return value;
}

}  // namespace pc
