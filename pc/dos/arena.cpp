// The DOS arena that dos_alloc and farmalloc hand out: paragraphs of
// conventional memory from segment 2000h up to the video memory.
#include <sanitizer/asan_interface.h>

#include <map>
#include <set>

#include "pc/dos.h"
#include "pc/internal/conventional.h"
#include "pc/internal/devices.h"
#include "pc/regs.h"

namespace pc {
namespace {

constexpr dword arena_start = 0x2000 * 16;
constexpr dword arena_end = 0xA000 * 16;

std::map<dword, dword> blocks;  // start -> bytes, both in whole paragraphs
// Where blocks started before the last power-on. A program run again in the
// same process may still hold such a pointer and free it: no new block
// starts there until it has, so that free cannot hit somebody else's block.
std::set<dword> ghosts;

}  // namespace

void arena_reset() {
    // The free arena is out of bounds to the sanitizers, as a heap's is.
    ASAN_POISON_MEMORY_REGION(linear(arena_start), arena_end - arena_start);
    for (auto [start, length] : blocks) ghosts.insert(start);
    blocks.clear();
}

}  // namespace pc

using namespace pc;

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
    ASAN_UNPOISON_MEMORY_REGION(linear(at), bytes);
    return linear(at);
}

// A block that is not allocated (one from before a power-on) is left alone,
// as DOS refuses a bad block address.
void arena_free(void* p) {
    if (!p) return;
    auto it = blocks.find(linear_address(p));
    if (it == blocks.end()) return void(ghosts.erase(linear_address(p)));
    ASAN_POISON_MEMORY_REGION(linear(it->first), it->second);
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
