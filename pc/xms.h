// The extended-memory (XMS) driver. Programs find it through the multiplex
// interrupt (2Fh AX=4300h answers AL=80h, AX=4310h gives its entry point in
// ES:BX) and call its functions there with farcall, function in AH.
#pragma once
#include "pc/regs.h"

namespace pc {

// The driver's entry point: AH=00h version, 08h free memory, 09h allocate,
// 0Ah free, 0Bh move. The multiplex handler hands out this entry.
void xms_entry(REGS* r, SREGS* s);
// Returns the driver to its power-on state (all blocks released).
void xms_reset();

}  // namespace pc
