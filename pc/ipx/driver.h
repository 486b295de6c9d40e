// The IPX driver's entry point (found through 2Fh AX=7A00h: AL=FFh, entry in
// ES:DI), function in BX; what it carries runs over the link of
// pc/machine/network.h.
#pragma once
#include "pc/internal/guard.h"
#include "pc/regs.h"

namespace pc {

// True while a link is installed.
bool ipx_installed();
// 2Fh/7A00h: brings the link up the first time; false when it cannot come
// up, after the driver has said why on the text screen.
bool ipx_installation_check();
void ipx_entry(REGS* r, SREGS* s);
// Power-on: no driver, no socket open.
void ipx_reset();

}  // namespace pc
