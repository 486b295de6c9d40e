// The VGA registers the library programs, and the index/data access to them.
#pragma once
#include "modexlib/modexlib.h"
#include "pc/ports.h"
#include "pc/types.h"
#include "pc/vmem.h"

namespace vga_registers {

constexpr word SC_INDEX = 0x3C4;    // Sequencer
constexpr word GC_INDEX = 0x3CE;    // Graphics Controller
constexpr word CRTC_INDEX = 0x3D4;  // CRT Controller
constexpr word INPUT_STATUS_1 = 0x3DA;
constexpr word DAC_READ_INDEX = 0x3C7;
constexpr word DAC_WRITE_INDEX = 0x3C8;
constexpr word DAC_DATA = 0x3C9;

constexpr byte SC_CLOCKING_MODE = 0x01;
constexpr byte SC_MAP_MASK = 0x02;
constexpr byte SC_MEMORY_MODE = 0x04;
constexpr byte GC_DATA_ROTATE = 0x03;
constexpr byte GC_MODE = 0x05;
constexpr byte CRTC_HRETRACE_START = 0x04;
constexpr byte CRTC_START_HIGH = 0x0C;
constexpr byte CRTC_START_LOW = 0x0D;
constexpr byte CRTC_VRETRACE_END = 0x11;
constexpr byte CRTC_OFFSET = 0x13;
constexpr byte CRTC_UNDERLINE = 0x14;
constexpr byte CRTC_MODE_CONTROL = 0x17;

constexpr byte WRITE_MODE_0 = 0x40;  // 256-colour shift, CPU data to the planes
constexpr byte WRITE_MODE_1 = 0x41;  // 256-colour shift, latches to the planes
constexpr byte ROTATE_REPLACE = 0x00;
constexpr byte ROTATE_OR = 0x10;

constexpr byte STATUS_DISPLAY_OFF = 0x01;  // horizontal or vertical blanking
constexpr byte STATUS_VRETRACE = 0x08;

inline void set_reg(word index_port, byte index, byte value) { outpw(index_port, word(value << 8 | index)); }

inline byte get_reg(word index_port, byte index) {
    outp(index_port, index);
    return inp(word(index_port + 1));
}

inline void modify_reg(word index_port, byte index, byte clear, byte set) {
    set_reg(index_port, index, byte((get_reg(index_port, index) & ~clear) | set));
}

inline void map_mask(byte planes) { set_reg(SC_INDEX, SC_MAP_MASK, planes); }
inline void graphics_mode(byte mode) { set_reg(GC_INDEX, GC_MODE, mode); }
inline void data_rotate(byte function) { set_reg(GC_INDEX, GC_DATA_ROTATE, function); }

// Pixel (x, y) of vpage becomes its old value OR col; Data Rotate must
// already hold ROTATE_OR.
inline void or_pixel(word x, word y, byte col) {
    const word addr = word(vpage + 80 * y + x / 4);
    map_mask(byte(1 << (x & 3)));
    vmem_read(addr);
    vmem_write(addr, col);
}

}  // namespace vga_registers
