// The register steps the graphics library takes, for the tests, the
// demonstration program and the benchmarks that drive the card directly.
#pragma once
#include "pc/ports.h"
#include "pc/regs.h"
#include "pc/vmem.h"

namespace vga_steps {

inline void sc(byte index, byte value) { outpw(0x3C4, word(value << 8 | index)); }
inline void gc(byte index, byte value) { outpw(0x3CE, word(value << 8 | index)); }
inline void crtc(byte index, byte value) { outpw(0x3D4, word(value << 8 | index)); }
inline byte read_crtc(byte index) {
    outp(0x3D4, index);
    return inp(0x3D5);
}
// Mode 13h unchained into four planes with byte addressing, memory cleared,
// as the library's init_modex leaves it.
inline void unchained_13h() {
    set_video_mode(0x13);
    outp(0x3C4, 0x04);
    outp(0x3C5, byte((inp(0x3C5) & ~0x08) | 0x04));
    sc(0x02, 0x0F);
    vmem_stosw(0, 0, 65535);
    crtc(0x14, byte(read_crtc(0x14) & ~0x40));
    crtc(0x17, byte(read_crtc(0x17) | 0x40));
}
inline void show(word start) {
    crtc(0x0C, byte(start >> 8));
    crtc(0x0D, byte(start));
}
inline void wait_retrace() {
    while (inp(0x3DA) & 0x08) {}
    while (!(inp(0x3DA) & 0x08)) {}
}

}  // namespace vga_steps
