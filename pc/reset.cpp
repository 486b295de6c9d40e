// Power-on of the whole machine, part by part.
#include "pc/internal/clock.h"
#include "pc/internal/devices.h"
#include "pc/ipx/driver.h"
#include "pc/machine/machine.h"
#include "pc/vga/vga.h"
#include "pc/xms.h"

namespace pc {

void reset() {
    audio_reset();
    clock_reset();
    memory_reset();
    arena_reset();
    video_bios_reset();
    vga_power_on();
    ports_reset();
    keyboard_reset();
    mouse_reset();
    dos_reset();
    console_reset();
    xms_reset();
    sound_kit_reset();
    ipx_reset();
    prompt_reset();
}

}  // namespace pc
