// Only the machine's own files and its white-box tests see its internals,
// the headers of pc/internal/ and those beside each device's sources:
// programs use pc/*.h, hosts and tests pc/machine/*.h.
#pragma once

#ifndef BRUMELT_PC_INTERNAL
#error "pc/internal/ and the devices' headers are the machine's own: programs include pc/*.h, hosts pc/machine/*.h"
#endif
