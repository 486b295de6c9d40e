// Port I/O, as the C compilers of the time offered it. The machine decodes
// the VGA ports (3C4h/3C5h Sequencer, 3CEh/3CFh Graphics Controller,
// 3D4h/3D5h CRTC, 3DAh Input Status 1, 3C7h/3C8h/3C9h DAC) and the
// interrupt controller's mask register (21h); other ports read as FFh.
#pragma once
#include "pc/types.h"

void outp(word port, byte value);
byte inp(word port);
// A busy wait: reads 'port' while (value & mask) == equal and returns the
// first value that differs, exactly as the loop of inp() calls would.
byte inp_while(word port, byte mask, byte equal);
// Word forms: the low byte goes to 'port', the high byte to 'port' + 1,
// which is how an index/data register pair is written in one go.
void outpw(word port, word value);
word inpw(word port);
