// Only the machine's own files and its white-box tests see its internals:
// programs use pc/*.h, hosts and tests pc/machine/*.h.
#pragma once

#ifndef BRUMELT_PC_INTERNAL
#error "pc/internal/ is the machine's own: programs include pc/*.h, hosts pc/machine/*.h"
#endif
