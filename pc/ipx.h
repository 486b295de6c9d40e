// The IPX driver's entry point (found through 2Fh AX=7A00h: AL=FFh, entry in
// ES:DI), function in BX. Filled in with the network program's transport.
#pragma once
#include "pc/regs.h"

namespace pc {

// False until a driver is installed on this machine.
bool ipx_installed();
void ipx_entry(REGS* r, SREGS* s);

}  // namespace pc
