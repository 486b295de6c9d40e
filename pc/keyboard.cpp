// The keyboard as the BIOS keeps it: a ring of 16 words (ASCII low, scan
// code high) at 40h:1Eh, the head pointer at 40h:1Ah and the tail at 40h:1Ch;
// one slot stays empty, so 15 keys wait at most. kbhit and getch read it as
// the C library does.
#include "pc/dos.h"
#include "pc/internal/clock.h"
#include "pc/internal/conventional.h"
#include "pc/internal/devices.h"
#include "pc/machine/machine.h"

namespace pc {
namespace {

// getch hands out an extended key in two calls: 0, then the scan code.
int pending_scan = -1;
bool empty_poll_before = false;
std::uint64_t empty_poll_at = 0;

word next_slot(word p) {
    p = word(p + 2);
    return p >= peekw(bda_seg, bda_kbd_end) ? peekw(bda_seg, bda_kbd_start) : p;
}

bool buffer_empty() { return peekw(bda_seg, bda_kbd_head) == peekw(bda_seg, bda_kbd_tail); }

word take_key() {
    word head = peekw(bda_seg, bda_kbd_head);
    word key = peekw(bda_seg, head);
    pokew(bda_seg, bda_kbd_head, next_slot(head));
    return key;
}

}  // namespace

void keyboard_reset() {
    pokew(bda_seg, bda_kbd_start, bda_kbd_buffer);
    pokew(bda_seg, bda_kbd_end, bda_kbd_buffer_end);
    pokew(bda_seg, bda_kbd_head, bda_kbd_buffer);
    pokew(bda_seg, bda_kbd_tail, bda_kbd_buffer);
    pending_scan = -1;
    empty_poll_before = false;
}

void key_push(byte ascii, byte scan) {
    if (keyboard_masked()) return;  // the keyboard interrupt never runs
    word tail = peekw(bda_seg, bda_kbd_tail);
    word next = next_slot(tail);
    if (next == peekw(bda_seg, bda_kbd_head)) return;  // full: the BIOS beeps and drops it
    pokew(bda_seg, tail, word(scan << 8 | ascii));
    pokew(bda_seg, bda_kbd_tail, next);
}

}  // namespace pc

using namespace pc;

// Asking again with no time gone by is a busy wait: the clock moves to the
// next frame, where new input arrives.
int dos::kbhit() {
    if (pending_scan >= 0 || !buffer_empty()) {
        empty_poll_before = false;
        return 1;
    }
    if (empty_poll_before && empty_poll_at == clock_dots()) wait_next_frame();
    empty_poll_before = true;
    empty_poll_at = clock_dots();
    return pending_scan >= 0 || !buffer_empty();
}

int dos::getch() {
    if (pending_scan >= 0) {
        int scan = pending_scan;
        pending_scan = -1;
        return scan;
    }
    while (buffer_empty()) wait_next_frame();
    word key = take_key();
    byte ascii = byte(key), scan = byte(key >> 8);
    if (ascii == 0x00 || (ascii == 0xE0 && scan != 0)) {  // E0h: the grey keys
        pending_scan = scan;
        return 0;
    }
    return ascii;
}
