// The VGA registers the library programs, and the index/data access to them.
#pragma once
#include "modexlib/modexlib.h"
#include "pc/ports.h"
#include "pc/types.h"
#include "pc/vmem.h"

namespace vga_registers {

constexpr word sc_index = 0x3C4;    // Sequencer
constexpr word gc_index = 0x3CE;    // Graphics Controller
constexpr word crtc_index = 0x3D4;  // CRT Controller
constexpr word input_status_1 = 0x3DA;
constexpr word dac_read_index = 0x3C7;
constexpr word dac_write_index = 0x3C8;
constexpr word dac_data = 0x3C9;

constexpr byte sc_clocking_mode = 0x01;
constexpr byte sc_map_mask = 0x02;
constexpr byte sc_memory_mode = 0x04;
constexpr byte gc_data_rotate = 0x03;
constexpr byte gc_mode = 0x05;
constexpr byte crtc_hretrace_start = 0x04;
constexpr byte crtc_start_high = 0x0C;
constexpr byte crtc_start_low = 0x0D;
constexpr byte crtc_vretrace_end = 0x11;
constexpr byte crtc_offset = 0x13;
constexpr byte crtc_underline = 0x14;
constexpr byte crtc_mode_control = 0x17;

constexpr byte write_mode_0 = 0x40;  // 256-colour shift, CPU data to the planes
constexpr byte write_mode_1 = 0x41;  // 256-colour shift, latches to the planes
constexpr byte rotate_replace = 0x00;
constexpr byte rotate_or = 0x10;

constexpr byte status_display_off = 0x01;  // horizontal or vertical blanking
constexpr byte status_vretrace = 0x08;

inline void set_reg(word index_port, byte index, byte value) { outpw(index_port, word(value << 8 | index)); }

inline byte get_reg(word index_port, byte index) {
    outp(index_port, index);
    return inp(word(index_port + 1));
}

inline void modify_reg(word index_port, byte index, byte clear, byte set) {
    set_reg(index_port, index, byte((get_reg(index_port, index) & ~clear) | set));
}

inline void map_mask(byte planes) { set_reg(sc_index, sc_map_mask, planes); }
inline void graphics_mode(byte mode) { set_reg(gc_index, gc_mode, mode); }
inline void data_rotate(byte function) { set_reg(gc_index, gc_data_rotate, function); }

// Where pixel (x, y) of a page lies: its address and the map mask of its plane.
inline word pixel_address(word page, word x, word y) { return word(page + 80 * y + x / 4); }
inline byte pixel_plane(word x) { return byte(1 << (x & 3)); }
// Both, as vmem_pixels_through_latches takes a pixel.
inline dword latched_pixel(word page, word x, word y) {
    return dword(pixel_plane(x)) << 16 | pixel_address(page, x, y);
}

// Pixel (x, y) of vpage becomes its old value OR col; Data Rotate must
// already hold rotate_or.
inline void or_pixel(word x, word y, byte col) {
    const word addr = pixel_address(vpage, x, y);
    map_mask(pixel_plane(x));
    vmem_read(addr);
    vmem_write(addr, col);
}

}  // namespace vga_registers
