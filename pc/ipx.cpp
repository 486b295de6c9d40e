// No IPX driver on this machine yet: the network transport brings one.
#include "pc/ipx.h"

namespace pc {

bool ipx_installed() { return false; }
void ipx_entry(REGS*, SREGS*) {}

}  // namespace pc
