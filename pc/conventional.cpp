// Conventional memory, the first megabyte, and far pointers into it.
// Everything a program allocates lives here (the DOS arena of
// pc/dos/arena.cpp), so a power-on or an exit from anywhere gives it all
// back, as on a PC.
#include "pc/internal/conventional.h"

#include <sanitizer/asan_interface.h>

#include <cstring>
#include <stdexcept>

#include "pc/regs.h"

namespace pc {
namespace {

alignas(16) byte memory[conventional_size];

}  // namespace

byte* linear(dword address) { return memory + (address & (conventional_size - 1)); }

dword linear_address(const void* p) {
    auto* b = static_cast<const byte*>(p);
    if (b < memory || b >= memory + conventional_size)
        throw std::logic_error("far pointer to memory outside the first megabyte");
    return dword(b - memory);
}

word peekw(word seg, word off) { return peek_word(MK_FP(seg, off)); }

void pokew(word seg, word off, word value) {
    byte* p = MK_FP(seg, off);
    p[0] = byte(value);
    p[1] = byte(value >> 8);
}

void memory_reset() {
    ASAN_UNPOISON_MEMORY_REGION(memory, sizeof memory);
    static bool touched = false;  // untouched, it is still the program image's zeroed memory
    if (touched) std::memset(memory, 0, sizeof memory);
    touched = true;
}

}  // namespace pc

using namespace pc;

byte* MK_FP(word seg, word off) { return linear(dword(seg) * 16 + off); }

word FP_SEG(const void* p) { return word(linear_address(p) >> 4); }
word FP_OFF(const void* p) { return word(linear_address(p) & 0x0F); }
