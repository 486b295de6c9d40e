// A machine at power-on, and the register steps the graphics library takes.
#pragma once
#include <gtest/gtest.h>

#include "pc/machine.h"
#include "pc/ports.h"
#include "pc/regs.h"
#include "pc/vmem.h"

class Machine : public ::testing::Test {
protected:
    void SetUp() override { pc::reset(); }

    static void set_mode(byte mode) {
        REGS r{};
        r.x.ax = mode;
        int86(0x10, &r, &r);
    }
    static void seq(byte index, byte value) { outpw(0x3C4, word(value << 8 | index)); }
    static void gc(byte index, byte value) { outpw(0x3CE, word(value << 8 | index)); }
    static void crtc(byte index, byte value) { outpw(0x3D4, word(value << 8 | index)); }
    static byte read_crtc(byte index) {
        outp(0x3D4, index);
        return inp(0x3D5);
    }
    // Mode 13h unchained into four planes with byte addressing, as the
    // library's init_modex leaves it.
    static void unchained_13h() {
        set_mode(0x13);
        outp(0x3C4, 0x04);
        outp(0x3C5, byte((inp(0x3C5) & ~0x08) | 0x04));
        seq(0x02, 0x0F);
        vmem_stosw(0, 0, 65535);
        crtc(0x14, byte(read_crtc(0x14) & ~0x40));
        crtc(0x17, byte(read_crtc(0x17) | 0x40));
    }
    static void wait_retrace() {
        while (inp(0x3DA) & 0x08) {}
        while (!(inp(0x3DA) & 0x08)) {}
    }
    static byte pixel(int x, int y) {
        std::vector<byte> px;
        int w, h;
        pc::displayed(px, w, h);
        return px[y * w + x];
    }
};
