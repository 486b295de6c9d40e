// Conventional memory, far pointers into it, and the DOS arena that
// dos_alloc and farmalloc hand out: paragraphs from segment 2000h up to the
// video memory. Everything a program allocates lives here, so a power-on or
// an exit from anywhere gives it all back, as on a PC.
#include "pc/internal/conventional.h"

#include <sanitizer/asan_interface.h>

#include <cstring>
#include <map>
#include <set>
#include <stdexcept>

#include "pc/dos.h"
#include "pc/regs.h"

namespace pc {
namespace {

constexpr dword arena_start = 0x2000 * 16;
constexpr dword arena_end = 0xA000 * 16;

alignas(16) byte memory[conventional_size];
std::map<dword, dword> blocks;  // start -> bytes, both in whole paragraphs
// Where blocks started before the last power-on. A program run again in the
// same process may still hold such a pointer and free it: no new block
// starts there until it has, so that free cannot hit somebody else's block.
std::set<dword> ghosts;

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
    // The free arena is out of bounds to the sanitizers, as a heap's is.
    ASAN_UNPOISON_MEMORY_REGION(memory, sizeof memory);
    static bool touched = false;  // untouched, it is still the program image's zeroed memory
    if (touched) std::memset(memory, 0, sizeof memory);
    touched = true;
    ASAN_POISON_MEMORY_REGION(memory + arena_start, arena_end - arena_start);
    for (auto [start, length] : blocks) ghosts.insert(start);
    blocks.clear();
}

}  // namespace pc

using namespace pc;

byte* MK_FP(word seg, word off) { return linear(dword(seg) * 16 + off); }

word FP_SEG(const void* p) { return word(offset_of(p) >> 4); }
word FP_OFF(const void* p) { return word(offset_of(p) & 0x0F); }

namespace {

// First fit, in whole paragraphs.
void* arena_alloc(dword bytes) {
    if (bytes > arena_end - arena_start) return nullptr;
    dword size = (bytes + 15) & ~dword(15);
    if (size == 0) size = 16;
    dword at = arena_start;
    for (auto next = blocks.begin();; ++next) {
        const dword end = next == blocks.end() ? arena_end : next->first;
        while (at < end && ghosts.contains(at)) at += 16;
        if (at <= end && end - at >= size) break;
        if (next == blocks.end()) return nullptr;
        at = next->first + next->second;
    }
    blocks[at] = size;
    ASAN_UNPOISON_MEMORY_REGION(memory + at, bytes);
    return memory + at;
}

// A block that is not allocated (one from before a power-on) is left alone,
// as DOS refuses a bad block address.
void arena_free(void* p) {
    if (!p) return;
    auto it = blocks.find(offset_of(p));
    if (it == blocks.end()) return void(ghosts.erase(offset_of(p)));
    ASAN_POISON_MEMORY_REGION(memory + it->first, it->second);
    blocks.erase(it);
}

}  // namespace

void* dos_alloc(word bytes) { return arena_alloc(bytes); }
void dos_free(void* p) { arena_free(p); }
void* dos::farmalloc(dword bytes) { return arena_alloc(bytes); }
void dos::farfree(void* p) { arena_free(p); }

dword dos::farcoreleft() {
    dword used = 0;
    for (auto [start, length] : blocks) used += length;
    return arena_end - arena_start - used;
}
