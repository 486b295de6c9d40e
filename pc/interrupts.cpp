// Software interrupts and far calls: the services the programs call in
// registers, and the multiplex interrupt that finds the drivers.
#include <stdexcept>

#include "pc/internal/devices.h"
#include "pc/ipx/driver.h"
#include "pc/regs.h"
#include "pc/xms.h"

namespace pc {
namespace {

// Where the drivers' entry points sit in conventional memory.
constexpr word xms_seg = 0x0C8A, xms_off = 0x0040;
constexpr word ipx_seg = 0x0D12, ipx_off = 0x0020;

void dispatch(int intno, REGS* r, SREGS* s) {
    switch (intno) {
    case 0x10: return video_interrupt(r, s);
    case 0x21: return dos_interrupt(r);
    case 0x2F: return multiplex_interrupt(r, s);
    case 0x33: return mouse_interrupt(r);
    default: return;  // an interrupt nobody answers returns as it came
    }
}

}  // namespace

// Function in AX; an unknown function comes back unchanged, which is how a
// machine without Windows answers 1600h (AL 00h) and 4680h (AL 80h).
void multiplex_interrupt(REGS* r, SREGS* s) {
    switch (r->x.ax) {
    case 0x4300:  // XMS installation check
        r->h.al = 0x80;
        return;
    case 0x4310:  // XMS entry in ES:BX
        s->es = xms_seg;
        r->x.bx = xms_off;
        return;
    case 0x7A00:  // IPX: AL FFh and the entry in ES:DI when installed
        if (!ipx_installation_check()) return;
        r->h.al = 0xFF;
        s->es = ipx_seg;
        r->x.di = ipx_off;
        return;
    default: return;
    }
}

}  // namespace pc

using namespace pc;

int int86x(int intno, REGS* in, REGS* out, SREGS* seg) {
    REGS r = *in;
    dispatch(intno, &r, seg);
    *out = r;
    return out->x.ax;
}

int int86(int intno, REGS* in, REGS* out) {
    SREGS s{};
    return int86x(intno, in, out, &s);
}

void farcall(word seg, word off, REGS* r, SREGS* s) {
    if (seg == xms_seg && off == xms_off) return xms_entry(r, s);
    if (seg == ipx_seg && off == ipx_off && ipx_installed()) return ipx_entry(r, s);
    throw std::logic_error("far call to an address where no driver lives");
}
