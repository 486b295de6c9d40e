// The VGA's state, shared by the files that decode its parts: Sequencer,
// Graphics Controller, CRTC, DAC, memory path, display and mode tables.
#pragma once
#include "pc/internal/guard.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "pc/types.h"

namespace pc {

enum class VideoMode { text80x25, mode13h, vbe100h };

// The attribute controller's 16 palette registers as the BIOS sets them:
// the EGA colour (rgbRGB) of each text colour.
inline constexpr byte text_colours[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// What a BIOS mode set fixes about the picture beyond the registers.
struct ModeShape {
    VideoMode mode;
    int width, height;   // pixels of the picture shown
    int scans_per_row;   // double scanning of the 200-line mode
    byte retrace_start;  // the mode's CRTC 04h, the unshifted picture
};

struct Vga {
    byte planes[4][65536];
    byte latch[4];
    // A read leaves the latches to be taken when first needed: until plane p
    // is written, its byte at latch_at is what latch p holds.
    word latch_at;
    byte latch_pending;  // bit p: latch p is still to be taken

    // How a CPU access goes, decoded from the Sequencer and Graphics
    // Controller whenever one of their registers other than the map mask is
    // written: the map mask, which the drawing loops write before every
    // pixel, only picks an entry.
    struct AccessPlan {
        // By map mask: a write in write mode 0, unrotated, with no set/reset
        // on an enabled plane, to planar memory (a direct write: the CPU
        // byte combined with the latch under the bit mask) goes to the one
        // plane given, or to several_planes; any other goes as any_state.
        byte route[16];
        // A direct write gives (data & from_data) ^ (latch & from_latch) ^
        // (data & latch & from_both): the function (replace, AND, OR, XOR)
        // and the bit mask in three masks.
        byte from_data, from_latch, from_both;
        bool replace;      // every bit from the data: a store
        byte read_plane;   // the plane a read returns in read mode 0, planar; else any_state
        byte write_route;  // route[map mask]
        byte routes_for;   // what the routes were decoded from (0: not yet)
    } plan;
    static constexpr byte several_planes = 4;  // a direct write to none or more than one
    static constexpr byte any_state = 5;

    byte sc_index;
    byte sc[5];
    byte gc_index;
    byte gc[9];
    byte crtc_index;
    byte crtc[25];

    byte dac[768];
    byte dac_index;     // entry being read or written
    int dac_component;  // 0 red, 1 green, 2 blue
    byte dac_incoming[3];

    ModeShape shape;
    word start_latched;  // the start address the card took at the last retrace
    // CRTC 04h over the frame being scanned: its value when the frame began
    // and every change since, by scan line.
    byte retrace_start_at_frame;
    std::vector<std::pair<int, byte>> retrace_start_changes;
};

extern Vga vga;

// Moves whenever what the card shows may have changed: memory, palette,
// registers, the start address it takes at a retrace.
extern std::uint64_t picture_changes;
inline void picture_changed() { ++picture_changes; }

// Sequencer registers.
enum : byte { sc_clocking_mode = 0x01, sc_map_mask = 0x02, sc_memory_mode = 0x04 };
// Graphics Controller registers.
enum : byte {
    gc_set_reset = 0x00,
    gc_enable_set_reset = 0x01,
    gc_color_compare = 0x02,
    gc_data_rotate = 0x03,
    gc_read_map = 0x04,
    gc_mode = 0x05,
    gc_misc = 0x06,
    gc_color_dont_care = 0x07,
    gc_bit_mask = 0x08,
};
// CRTC registers.
enum : byte {
    crtc_hretrace_start = 0x04,
    crtc_cursor_start = 0x0A,
    crtc_cursor_end = 0x0B,
    crtc_start_high = 0x0C,
    crtc_start_low = 0x0D,
    crtc_cursor_high = 0x0E,
    crtc_cursor_low = 0x0F,
    crtc_vretrace_end = 0x11,
    crtc_offset = 0x13,
    crtc_underline = 0x14,
    crtc_mode_control = 0x17,
};

// Sequencer register 02h (bit p enables writes to plane p), the drawing
// loops' register write: its route only is picked from the plan.
inline void map_mask_write(byte value) {
    vga.sc[sc_map_mask] = value & 0x0F;
    vga.plan.write_route = vga.plan.route[value & 0x0F];
}
// The other Sequencer registers.
void sc_write_other(byte value);
// A write to the Sequencer register vga.sc_index.
inline void sc_write(byte value) {
    if (vga.sc_index == sc_map_mask) {
        map_mask_write(value);
    } else {
        sc_write_other(value);
    }
}
void gc_write(byte value);
// After any change of the Sequencer or Graphics Controller registers but
// the map mask.
void decode_access_plan();
void crtc_write(byte value);
// Input Status 1 over a frame, from the start of its retrace: the dot at
// which each segment starts and what the port reads during it. The beam's
// timing is fixed, so a busy read steps from one segment to the next; entry
// status_segments is the next frame's start.
struct StatusSegment {
    std::uint32_t start;
    byte status;
};
constexpr int status_segments = 802;
extern const std::array<StatusSegment, status_segments + 1> status_table;
// The segment of the dot 'in_frame' dots after a frame's start.
int status_segment_at(std::uint64_t in_frame);
void dac_select(byte index);  // 3C7h for reading, 3C8h for writing
void dac_write(byte value);
byte dac_read();

// Registers and DAC of a BIOS mode set; 'clear' also clears the memory.
void vga_set_mode(VideoMode mode, bool clear);
void vga_power_on();
// The start of a vertical retrace: the card takes the start address.
void vga_frame_start();

// Takes the pending latches of 'planes', before those planes change.
inline void take_latches(byte planes) {
    const unsigned due = vga.latch_pending & planes;
    if (!due) return;
    vga.latch_pending = byte(vga.latch_pending & ~due);
    // a byte store may alias anything: the address is read once, before
    const word at = vga.latch_at;
    for (unsigned left = due; left; left &= left - 1) {
        const int p = std::countr_zero(left);
        vga.latch[p] = vga.planes[p][at];
    }
}

inline bool chain4() { return vga.sc[sc_memory_mode] & 0x08; }
inline byte write_mode() { return vga.gc[gc_mode] & 0x03; }

}  // namespace pc
