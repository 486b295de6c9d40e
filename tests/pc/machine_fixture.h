// A machine at power-on, the register steps at hand.
#pragma once
#include <gtest/gtest.h>

#include "pc/machine/machine.h"
#include "pc/ports.h"
#include "pc/regs.h"
#include "pc/vmem.h"
#include "vga/vga_steps.h"

using namespace vga_steps;

class Machine : public ::testing::Test {
protected:
    void SetUp() override { pc::reset(); }

    static byte pixel(int x, int y) {
        std::vector<byte> px;
        int w, h;
        pc::displayed(px, w, h);
        return px[y * w + x];
    }
};
