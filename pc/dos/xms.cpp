// The XMS driver: a pool of extended memory kept apart from the program's
// far heap, handed out in blocks by handle. The sound kit's mixer copies out
// of it on the audio thread while the main flow allocates and frees, so
// every call runs under one lock.
#include "pc/xms.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "pc/internal/conventional.h"

namespace pc {
namespace {

// A 16 MB machine: everything above the first megabyte is free at start.
constexpr dword pool_kb = 15360;
constexpr dword max_handles = 32;  // HIMEM's default handle count
constexpr dword conventional_top = 0x100000;

enum : byte {
    err_bad_function = 0x80,
    err_no_memory = 0xA0,
    err_no_handles = 0xA1,
    err_bad_handle = 0xA2,
    err_bad_source_handle = 0xA3,
    err_bad_source_offset = 0xA4,
    err_bad_dest_handle = 0xA5,
    err_bad_dest_offset = 0xA6,
    err_bad_length = 0xA7,
};

// Zeroed by the allocator: a large block's pages are the system's zero
// pages until the program writes them.
struct FreeBytes {
    void operator()(byte* p) const { std::free(p); }
};
struct Block {
    dword kb;
    std::unique_ptr<byte[], FreeBytes> data;
};

std::mutex lock;
std::map<word, Block> blocks;
dword used_kb = 0;
word last_handle = 0;

void fail(REGS* r, byte code) {
    r->x.ax = 0;
    r->h.bl = code;
}

void succeed(REGS* r) {
    r->x.ax = 1;
    r->h.bl = 0;
}

dword largest_free_kb() { return pool_kb - used_kb; }

// Handles are not reused at once, so a stale handle fails instead of
// naming somebody else's new block.
word next_handle() {
    do {
        ++last_handle;
    } while (last_handle == 0 || blocks.contains(last_handle));
    return last_handle;
}

void query_free(REGS* r) {
    r->x.ax = word(largest_free_kb());
    r->x.dx = word(pool_kb - used_kb);
    r->h.bl = 0;
}

void allocate(REGS* r) {
    dword kb = r->x.dx;
    if (blocks.size() >= max_handles) return fail(r, err_no_handles);
    if (kb > largest_free_kb()) return fail(r, err_no_memory);
    word handle = next_handle();
    std::unique_ptr<byte[], FreeBytes> data(static_cast<byte*>(std::calloc(std::max<std::size_t>(kb, 1), 1024)));
    if (!data) return fail(r, err_no_memory);
    blocks[handle] = Block{kb, std::move(data)};
    used_kb += kb;
    succeed(r);
    r->x.dx = handle;
}

void release(REGS* r) {
    auto it = blocks.find(r->x.dx);
    if (it == blocks.end()) return fail(r, err_bad_handle);
    used_kb -= it->second.kb;
    blocks.erase(it);
    succeed(r);
}

// One end of a move: handle 0 names conventional memory by segment:offset,
// any other handle a byte offset into its block. Null when the range does
// not fit.
byte* locate(word handle, dword offset, dword length) {
    if (handle == 0) {
        dword linear = (offset >> 16) * 16 + (offset & 0xFFFF);
        if (linear > conventional_top || length > conventional_top - linear) return nullptr;
        return MK_FP(word(offset >> 16), word(offset & 0xFFFF));
    }
    auto it = blocks.find(handle);
    dword size = it->second.kb * 1024;
    if (offset > size || length > size - offset) return nullptr;
    return it->second.data.get() + offset;
}

bool known(word handle) { return handle == 0 || blocks.contains(handle); }

// The move record at DS:SI: length, source handle and offset, destination
// handle and offset.
void move(REGS* r, SREGS* s) {
    const byte* m = MK_FP(s->ds, r->x.si);
    dword length = peek_dword(m);
    word src_handle = peek_word(m + 4);
    dword src_offset = peek_dword(m + 6);
    word dst_handle = peek_word(m + 10);
    dword dst_offset = peek_dword(m + 12);
    if (length % 2) return fail(r, err_bad_length);
    if (!known(src_handle)) return fail(r, err_bad_source_handle);
    if (!known(dst_handle)) return fail(r, err_bad_dest_handle);
    const byte* src = locate(src_handle, src_offset, length);
    if (!src) return fail(r, err_bad_source_offset);
    byte* dst = locate(dst_handle, dst_offset, length);
    if (!dst) return fail(r, err_bad_dest_offset);
    std::memmove(dst, src, length);
    succeed(r);
}

}  // namespace

void xms_entry(REGS* r, SREGS* s) {
    std::lock_guard guard(lock);
    switch (r->h.ah) {
    case 0x00:
        r->x.ax = 0x0300;  // XMS 3.00
        r->x.bx = 0x0395;
        r->x.dx = 1;  // an HMA exists
        return;
    case 0x08: return query_free(r);
    case 0x09: return allocate(r);
    case 0x0A: return release(r);
    case 0x0B: return move(r, s);
    default: return fail(r, err_bad_function);
    }
}

void xms_reset() {
    std::lock_guard guard(lock);
    blocks.clear();
    used_kb = 0;
    last_handle = 0;
}

}  // namespace pc
