// The port decoder. A read of Input Status 1 that comes right after another
// one, with no time gone by, is a busy wait: the clock moves on to the
// moment the status changes, so the poll costs nothing and sees the beam.
#include "pc/ports.h"

#include "pc/dos.h"
#include "pc/internal/clock.h"
#include "pc/internal/devices.h"
#include "pc/vga/vga.h"

namespace pc {
namespace {

byte pic_mask;
bool interrupts_enabled = true;
constexpr std::uint64_t not_read = UINT64_MAX;  // a dot the clock never reaches
std::uint64_t status_read_at = not_read;
std::uint64_t status_frame = 0;  // the start of the frame of the last read
int status_segment = 0;          // and its segment of the status table

// A read after time went by, or one that crosses into the next frame.
[[gnu::noinline]] byte read_status_slow() {
    std::uint64_t now = clock_dots();
    if (status_read_at == now) {
        if (++status_segment == status_segments) {
            status_segment = 0;
            status_frame += dots_per_frame;
        }
        wait_until(status_frame + status_table[status_segment].start);
        now = clock_dots();
    } else {
        std::uint64_t in_frame = now % dots_per_frame;
        status_frame = now - in_frame;
        status_segment = status_segment_at(in_frame);
    }
    status_read_at = now;
    return status_table[status_segment].status;
}

// Busy reads inside a frame taken as one, up to the first whose status
// 'last' accepts: with no retrace on the way and no network interrupt only
// the clock moves, so only the last read's state is kept. The table's last
// entry starts the next frame, so a read into it goes the slow way. Returns
// false when not even one read could be taken.
template <class Last>
bool busy_reads(Last last, byte& status) {
    if (status_read_at != clock_dots() || ipx_running) return false;
    const std::uint64_t frame = status_frame, stop = clock_state.next_frame;
    int segment = status_segment;
    for (int next = segment + 1; frame + status_table[next].start < stop; ++next) {
        segment = next;
        if (last(status_table[next].status)) break;
    }
    if (segment == status_segment) return false;
    status_segment = segment;
    status_read_at = clock_state.now = frame + status_table[segment].start;
    status = status_table[segment].status;
    return true;
}

// A read of Input Status 1: a busy one inside a frame, else the slow way.
byte read_status() {
    byte status;
    return busy_reads([](byte) { return true; }, status) ? status : read_status_slow();
}

}  // namespace

bool keyboard_masked() { return (pic_mask & 0x02) || !interrupts_enabled; }

void ports_reset() {
    pic_mask = 0xB8;  // timer, keyboard, cascade and floppy open; serial and printer lines masked
    interrupts_enabled = true;
    status_read_at = not_read;
}

}  // namespace pc

using namespace pc;

void outp(word port, byte value) {
    switch (port) {
    case 0x21: pic_mask = value; break;
    case 0x3C4: vga.sc_index = value; break;
    case 0x3C5: sc_write(value); break;
    case 0x3CE: vga.gc_index = value; break;
    case 0x3CF: gc_write(value); break;
    case 0x3D4: vga.crtc_index = value; break;
    case 0x3D5: crtc_write(value); break;
    case 0x3C7:
    case 0x3C8: dac_select(value); break;
    case 0x3C9: dac_write(value); break;
    default: break;
    }
}

byte inp_while(word port, byte mask, byte equal) {
    byte status;
    if (port == 0x3DA) {
        status = read_status();
        while ((status & mask) == equal)
            if (!busy_reads([&](byte s) { return (s & mask) != equal; }, status)) status = read_status();
        return status;
    }
    do status = inp(port);
    while ((status & mask) == equal);
    return status;
}

byte inp(word port) {
    if (port == 0x3DA) return read_status();  // the busy waits: first
    switch (port) {
    case 0x21: return pic_mask;
    case 0x3C4: return vga.sc_index;
    case 0x3C5: return vga.sc_index < sizeof vga.sc ? vga.sc[vga.sc_index] : 0xFF;
    case 0x3CE: return vga.gc_index;
    case 0x3CF: return vga.gc_index < sizeof vga.gc ? vga.gc[vga.gc_index] : 0xFF;
    case 0x3D4: return vga.crtc_index;
    case 0x3D5: return vga.crtc_index < sizeof vga.crtc ? vga.crtc[vga.crtc_index] : 0xFF;
    case 0x3C8: return vga.dac_index;
    case 0x3C9: return dac_read();
    default: return 0xFF;
    }
}

// Flattened so that the index and the data write each decode the port at a
// jump of their own: one shared jump alternating between the two targets
// mispredicts on every register write.
[[gnu::flatten]] void outpw(word port, word value) {
    // the register writes of the drawing loops go straight to their part
    switch (port) {
    case 0x3C4:
        vga.sc_index = byte(value);
        sc_write(byte(value >> 8));
        return;
    case 0x3CE:
        vga.gc_index = byte(value);
        gc_write(byte(value >> 8));
        return;
    default: break;
    }
    outp(port, byte(value));
    outp(word(port + 1), byte(value >> 8));
}

word inpw(word port) {
    byte low = inp(port);
    return word(low | inp(word(port + 1)) << 8);
}

void dos::disable() { interrupts_enabled = false; }
void dos::enable() { interrupts_enabled = true; }
