// How the machine's parts see each other: each one's power-on, and the few
// facts one part asks of another.
#pragma once
#include "pc/internal/guard.h"

#include "pc/regs.h"
#include "pc/types.h"

namespace pc {

void memory_reset();
void arena_reset();  // after memory_reset: no block allocated
void ports_reset();
void keyboard_reset();
void mouse_reset();
void dos_reset();
void console_reset();
void audio_reset();
void video_bios_reset();
void sound_kit_reset();  // card closed, voices free, no resource file
void prompt_reset();     // the program has said nothing of what it waits for

void video_interrupt(REGS* r, SREGS* s);
void dos_interrupt(REGS* r);
void multiplex_interrupt(REGS* r, SREGS* s);
void mouse_interrupt(REGS* r);

// The keyboard interrupt cannot run: masked at the interrupt controller
// (bit 1 of port 21h) or interrupts disabled.
bool keyboard_masked();
// The text screen after a mode set: cursor home.
void console_home();

}  // namespace pc
