// Conventional memory, far pointers into it, and the DOS arena that
// dos_alloc hands out: paragraphs from segment 2000h up to the video memory.
#include "pc/internal/conventional.h"

#include <cstring>
#include <map>
#include <stdexcept>

#include "pc/dos.h"
#include "pc/regs.h"

namespace pc {
namespace {

constexpr dword arena_start = 0x2000 * 16;
constexpr dword arena_end = 0xA000 * 16;

alignas(16) byte memory[conventional_size];
std::map<dword, dword> blocks;  // start -> bytes, both in whole paragraphs

dword offset_of(const void* p) {
    auto* b = static_cast<const byte*>(p);
    if (b < memory || b >= memory + conventional_size)
        throw std::logic_error("far pointer to memory outside the first megabyte");
    return dword(b - memory);
}

}  // namespace

byte* linear(dword address) { return memory + (address & (conventional_size - 1)); }

word peekw(word seg, word off) { return peek_word(MK_FP(seg, off)); }

void pokew(word seg, word off, word value) {
    byte* p = MK_FP(seg, off);
    p[0] = byte(value);
    p[1] = byte(value >> 8);
}

void memory_reset() {
    std::memset(memory, 0, sizeof memory);
    blocks.clear();
}

}  // namespace pc

using namespace pc;

byte* MK_FP(word seg, word off) { return linear(dword(seg) * 16 + off); }

word FP_SEG(const void* p) { return word(offset_of(p) >> 4); }
word FP_OFF(const void* p) { return word(offset_of(p) & 0x0F); }

void* dos_alloc(word bytes) {
    dword size = (dword(bytes) + 15) & ~dword(15);
    if (size == 0) size = 16;
    dword at = arena_start;
    for (auto [start, length] : blocks) {
        if (start - at >= size) break;
        at = start + length;
    }
    if (arena_end - at < size) return nullptr;
    blocks[at] = size;
    return memory + at;
}

void dos_free(void* p) {
    if (p) blocks.erase(offset_of(p));
}

dword dos::farcoreleft() {
    dword used = 0;
    for (auto [start, length] : blocks) used += length;
    return arena_end - arena_start - used;
}
