// The console: what the programs print goes onto the text screen at B800h
// as the BIOS teletype writes it (line feed with carriage return, as DOS
// does for a text stream), to the host's terminal, and into the log.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "pc/dos.h"
#include "pc/internal/conventional.h"
#include "pc/internal/devices.h"
#include "pc/machine/host.h"
#include "pc/machine/machine.h"
#include "pc/regs.h"
#include "pc/vga/vga.h"

namespace pc {
namespace {

constexpr int columns = 80, rows = 25;
constexpr byte attribute = 0x07;
std::string log;

byte* cursor() { return MK_FP(bda_seg, bda_cursor); }  // column, row

// The BIOS moves the card's cursor (CRTC 0Eh/0Fh) with its own.
void move_hardware_cursor() {
    word at = word(cursor()[1] * columns + cursor()[0]);
    vga.crtc[crtc_cursor_high] = byte(at >> 8);
    vga.crtc[crtc_cursor_low] = byte(at);
}

void scroll_up() {
    byte* screen = MK_FP(text_seg, 0);
    std::memmove(screen, screen + 2 * columns, 2 * columns * (rows - 1));
    for (int c = 0; c < columns; ++c) pokew(text_seg, word(2 * (columns * (rows - 1) + c)), attribute << 8 | ' ');
}

void new_line(byte* at) {
    at[0] = 0;
    if (at[1] + 1 < rows) {
        ++at[1];
    } else {
        scroll_up();
    }
}

void put(byte c) {
    byte* at = cursor();
    switch (c) {
    case '\a': return;
    case '\b':
        if (at[0] > 0) --at[0];
        return;
    case '\r': at[0] = 0; return;
    case '\n': return new_line(at);
    case '\t':
        do put(' ');
        while (cursor()[0] % 8);
        return;
    default:
        pokew(text_seg, word(2 * (at[1] * columns + at[0])), attribute << 8 | c);
        if (++at[0] == columns) new_line(at);
    }
}

}  // namespace

void console_home() {
    cursor()[0] = 0;
    cursor()[1] = 0;
    move_hardware_cursor();
}

void console_reset() { log.clear(); }

std::string console_log() { return log; }

std::string text_screen() {
    std::string text;
    for (int r = 0; r < rows; ++r) {
        std::string row;
        for (int c = 0; c < columns; ++c) row += char(peekw(text_seg, word(2 * (r * columns + c))) & 0xFF);
        row.erase(row.find_last_not_of(" \0") + 1);
        text += row + "\n";
    }
    text.erase(text.find_last_not_of('\n') + 1);
    return text.empty() ? text : text + "\n";
}

}  // namespace pc

using namespace pc;

int dos::printf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string text(n > 0 ? n : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, fmt, again);
    va_end(again);
    for (char c : text) put(byte(c));
    move_hardware_cursor();
    log += text;
    host().console_out(text);
    return n;
}

void dos::clrscr() {
    for (int i = 0; i < columns * rows; ++i) pokew(text_seg, word(2 * i), attribute << 8 | ' ');
    console_home();
}
