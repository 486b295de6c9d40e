// Video memory at A000h through the Graphics Controller's data path: reads
// load the four latches, writes combine the CPU byte, set/reset, the latches
// and the bit mask as the write mode says, into the planes the map mask
// enables. The block forms give the byte loop's result; for the register
// states the programs draw in they move whole runs per plane.
#include <algorithm>
#include <bit>
#include <cstring>

#include "pc/vga/vga.h"
#include "pc/vmem.h"

namespace pc {
namespace {

byte rotate(byte v) {
    int n = vga.gc[gc_data_rotate] & 0x07;
    return byte(v >> n | v << (8 - n));
}

byte combine(int function, byte data, byte latch) {
    switch (function) {
    case 1: return data & latch;
    case 2: return data | latch;
    case 3: return data ^ latch;
    default: return data;
    }
}

// What a plane gets from a direct write.
byte direct_byte(const Vga::AccessPlan& plan, byte value, byte latch) {
    return byte((value & plan.from_data) ^ (latch & plan.from_latch) ^ (value & latch & plan.from_both));
}
byte direct_byte(byte value, byte latch) { return direct_byte(vga.plan, value, latch); }

// The byte plane p receives in write modes 0, 2 and 3.
byte plane_data(int p, byte value, byte& mask) {
    byte set_reset = (vga.gc[gc_set_reset] >> p & 1) ? 0xFF : 0x00;
    switch (write_mode()) {
    case 0: return (vga.gc[gc_enable_set_reset] >> p & 1) ? set_reset : rotate(value);
    case 2: return (value >> p & 1) ? 0xFF : 0x00;
    default:  // 3: the rotated byte narrows the bit mask
        mask &= rotate(value);
        return set_reset;
    }
}

// Any register state. The registers are read before the first plane is
// written: a byte store may alias anything, so the compiler would read them
// again after it.
void write_planes(word offset, byte value, byte planes_enabled) {
    take_latches(planes_enabled);
    const byte mode = write_mode();
    const byte mask_base = vga.gc[gc_bit_mask];
    const int function = vga.gc[gc_data_rotate] >> 3 & 0x03;
    for (unsigned left = planes_enabled; left; left &= left - 1) {
        const int p = std::countr_zero(left);
        const byte latch = vga.latch[p];
        byte out = latch;
        if (mode != 1) {
            byte mask = mask_base;
            const byte data = combine(function, plane_data(p, value, mask), latch);
            out = byte((data & mask) | (latch & ~mask));
        }
        vga.planes[p][offset] = out;
    }
}

// Latch p before a write to addr. Mostly the read just before was at addr:
// the byte is then loaded without waiting for the stored latch address.
byte latch_for(int p, word addr) {
    if (!(vga.latch_pending >> p & 1)) return vga.latch[p];
    vga.latch_pending = byte(vga.latch_pending & ~(1u << p));
    const word at = vga.latch_at;
    const byte taken = __builtin_expect(at == addr, 1) ? vga.planes[p][addr] : vga.planes[p][at];
    vga.latch[p] = taken;
    return taken;
}

// Chained memory and read mode 1.
[[gnu::noinline]] byte read_any_state(word addr) {
    const bool chained = chain4();
    const word offset = chained ? word(addr & ~3) : addr;
    vga.latch_at = offset;
    vga.latch_pending = 0x0F;
    if (chained) return vga.planes[addr & 3][offset];
    take_latches(0x0F);
    // read mode 1: a bit is 1 where every plane that counts matches the
    // colour compare value
    byte result = 0xFF;
    for (int p = 0; p < 4; ++p) {
        if (!(vga.gc[gc_color_dont_care] >> p & 1)) continue;
        byte want = (vga.gc[gc_color_compare] >> p & 1) ? 0xFF : 0x00;
        result &= byte(~(vga.latch[p] ^ want));
    }
    return result;
}

// Out of line, so that the common write keeps to a few registers.
[[gnu::noinline]] void write_any_state(word addr, byte value) {
    byte enabled = vga.sc[sc_map_mask];
    word offset = addr;
    if (chain4()) {
        // chain 4: the two low address bits pick the plane
        enabled &= byte(1 << (addr & 3));
        offset = word(addr & ~3);
    }
    write_planes(offset, value, enabled);
}

// The register state of a plain store: a direct write that replaces every
// bit.
bool plain_store() { return vga.plan.write_route != Vga::any_state && vga.plan.replace; }

// Calls f(dst, src, done, n) for runs in which neither address wraps.
template <class F>
void in_runs(word dst, word src, dword count, F f) {
    dword done = 0;
    while (done < count) {
        dword n = count - done;
        n = std::min<dword>(n, 0x10000 - dst);
        n = std::min<dword>(n, 0x10000 - src);
        f(dst, src, done, n);
        dst = word(dst + n);
        src = word(src + n);
        done += n;
    }
}

// Before a block form changes the enabled planes.
template <class F>
void each_enabled_plane(F f) {
    const byte enabled = vga.sc[sc_map_mask];
    take_latches(enabled);
    // by the set bits: a test per plane mispredicts as the sprites' planes turn
    for (unsigned left = enabled; left; left &= left - 1) f(vga.planes[std::countr_zero(left)]);
}

// Only the last 64 KB of a longer store can still be seen.
void skip_overwritten(word& dst, const byte*& src, dword& count) {
    if (count <= 0x10000) return;
    dword skip = count - 0x10000;
    dst = word(dst + skip);
    src += skip;
    count = 0x10000;
}

using bytes4 = byte __attribute__((vector_size(4)));
using bytes8 = byte __attribute__((vector_size(8)));
using bytes16 = byte __attribute__((vector_size(16)));

// A chunk of bytes at once: each non-zero source byte replaces its
// destination.
template <class Chunk>
Chunk merged_nonzero(const byte* out, const byte* in) {
    Chunk s, d;
    std::memcpy(&s, in, sizeof s);
    std::memcpy(&d, out, sizeof d);
    return s | (d & Chunk(s == 0));
}

// Whole chunks, the last one flush with the end and overlapping the one
// before: it is merged before anything is stored, so the overlap gets the
// same bytes twice and no load waits on a store it half overlaps.
template <class Chunk>
[[gnu::always_inline]] inline void copy_nonzero_chunks(byte* out, const byte* in, dword n) {
    constexpr dword size = sizeof(Chunk);
    const Chunk last = merged_nonzero<Chunk>(out + n - size, in + n - size);
    for (dword i = 0; i + size < n; i += size) {
        const Chunk c = merged_nonzero<Chunk>(out + i, in + i);
        std::memcpy(out + i, &c, size);
    }
    std::memcpy(out + n - size, &last, size);
}

void copy_nonzero_bytes(byte* out, const byte* in, dword n) {
    for (dword i = 0; i < n; ++i)
        if (in[i]) out[i] = in[i];
}

// Calls f with the copy for n bytes or more: the widest chunk that fits.
template <class F>
void with_copy_for(dword n, F f) {
    if (n >= 16) {
        f([](byte* out, const byte* in, dword k) { copy_nonzero_chunks<bytes16>(out, in, k); });
    } else if (n >= 8) {
        f([](byte* out, const byte* in, dword k) { copy_nonzero_chunks<bytes8>(out, in, k); });
    } else if (n >= 4) {
        f([](byte* out, const byte* in, dword k) { copy_nonzero_chunks<bytes4>(out, in, k); });
    } else {  // a lambda, so that the byte loop is inlined into the rows' loop
        f([](byte* out, const byte* in, dword k) { copy_nonzero_bytes(out, in, k); });
    }
}

void copy_nonzero(byte* out, const byte* in, dword n) {
    with_copy_for(n, [&](auto copy) { copy(out, in, n); });
}

// The first n bytes of a chunk (n below 16) set.
bytes16 first_bytes(dword n) {
    static constexpr byte ones_then_zeros[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    bytes16 m;
    std::memcpy(&m, ones_then_zeros + 16 - n, sizeof m);
    return m;
}

// How many of the first rows can be read as a whole 16-byte chunk without
// reading past the end of the last row.
dword rows_readable_whole(dword src_pitch, dword count, dword rows) {
    if (count >= 16 || src_pitch == 0 || rows == 0) return 0;
    // the rows that must follow, counted: a division costs more than these few steps
    dword behind = 1;
    for (dword reach = src_pitch; reach < 16 - count; reach += src_pitch) ++behind;
    return rows > behind ? dword(rows - behind) : 0;
}

// A row shorter than 16 bytes in one chunk: the source bytes past it count
// as transparent, so the destination bytes past it are written back as they
// were.
void merge_row_chunk(byte* out, const byte* in, bytes16 row_bytes) {
    bytes16 s, d;
    std::memcpy(&s, in, sizeof s);
    std::memcpy(&d, out, sizeof d);
    s &= row_bytes;
    d = s | (d & bytes16(s == 0));
    std::memcpy(out, &d, sizeof d);
}

// Whether n rows of 'width' bytes from dst, 'step' apart, all lie inside
// video memory: then no address wraps and a row is a pointer step on.
bool rows_inside(word dst, std::int64_t step, dword n, dword width) {
    if (n == 0) return false;
    const std::int64_t last = dst + std::int64_t(n - 1) * step;
    return std::min<std::int64_t>(dst, last) >= 0 && std::max<std::int64_t>(dst, last) + width <= 0x10000;
}

// The rows of one plane in order; a row that wraps goes in two runs. A row
// shorter than 16 bytes goes in one chunk where the rows that follow let it
// be read whole.
template <class Copy>
void rows_nonzero(byte* plane, word dst, word dst_pitch, const byte* src, dword src_pitch, dword count, dword rows,
                  Copy copy) {
    const dword whole = rows_readable_whole(src_pitch, count, rows);
    const bytes16 row_bytes = whole ? first_bytes(count) : bytes16{};
    const std::int64_t step = std::int16_t(dst_pitch);  // the same addresses, modulo 64 KB
    dword r = 0;
    if (rows_inside(dst, step, whole, 16)) {
#pragma GCC unroll 2
        for (std::int64_t at = dst; r < whole; ++r, at += step, src += src_pitch)
            merge_row_chunk(plane + at, src, row_bytes);
    } else if (count >= 16 && rows_inside(dst, step, rows, count)) {
        for (std::int64_t at = dst; r < rows; ++r, at += step, src += src_pitch) copy(plane + at, src, count);
    }
    dst = word(dst + r * dst_pitch);
    for (; r < rows; ++r, dst = word(dst + dst_pitch), src += src_pitch) {
        if (r < whole && dst + 16 <= 0x10000) {
            merge_row_chunk(plane + dst, src, row_bytes);
        } else if (dst + count <= 0x10000) {
            copy(plane + dst, src, count);
        } else {
            in_runs(dst, 0, count, [&](word d, word, dword done, dword n) { copy_nonzero(plane + d, src + done, n); });
        }
    }
}

// Pixels from 'first' on while each goes to one plane, a planar read before
// it: the plane byte is its own latch, so a pixel is a load and a store. The
// registers and latches are left as the last pixel's three steps leave them.
// Returns the first pixel not done.
dword pixels_on_one_plane(const dword* pixels, dword first, dword count, byte value) {
    if (vga.plan.read_plane == Vga::any_state) return first;
    byte* planes_for[16];  // by map mask: the one plane a direct write reaches, or none
    for (unsigned mask = 0; mask < 16; ++mask) {
        const byte route = vga.plan.route[mask];
        planes_for[mask] = route < 4 ? vga.planes[route] : nullptr;
    }
    // a direct write of 'value': (latch & keep) ^ put
    const byte put = byte(value & vga.plan.from_data);
    const byte keep = byte(vga.plan.from_latch ^ (value & vga.plan.from_both));
    dword i = first;
    byte old = 0;
    for (; i < count; ++i) {
        byte* const plane = planes_for[pixels[i] >> 16 & 0x0F];
        if (!plane) break;
        byte& pixel = plane[word(pixels[i])];
        old = pixel;
        pixel = byte((old & keep) ^ put);
    }
    if (i == first) return first;
    map_mask_write(byte(pixels[i - 1] >> 16));
    const byte plane = vga.plan.write_route;
    vga.latch_at = word(pixels[i - 1]);
    vga.latch_pending = byte(0x0F & ~(1u << plane));
    vga.latch[plane] = old;
    picture_changes += i - first;
    return i;
}

}  // namespace
}  // namespace pc

void pc::decode_access_plan() {
    Vga::AccessPlan& plan = vga.plan;
    // replace d, AND d&l, OR d^l^(d&l), XOR d^l, in the bits of the bit
    // mask; the latch gives the others
    const int function = vga.gc[gc_data_rotate] >> 3 & 0x03;
    const byte bits = vga.gc[gc_bit_mask];
    plan.from_data = function == 1 ? 0 : bits;
    plan.from_latch = byte((function >= 2 ? bits : 0) | ~bits);
    plan.from_both = function == 1 || function == 2 ? bits : 0;
    plan.replace = function == 0 && bits == 0xFF;
    const bool planar_mode0 = !chain4() && write_mode() == 0 && !(vga.gc[gc_data_rotate] & 0x07);
    // the routes hang on these alone; the sprites change the mode register often
    const byte routes_for = planar_mode0 ? byte(0x20 | vga.gc[gc_enable_set_reset]) : 0x40;
    if (plan.routes_for != routes_for) {
        plan.routes_for = routes_for;
        for (unsigned mask = 0; mask < 16; ++mask) {
            const bool one = mask && !(mask & (mask - 1));
            plan.route[mask] = !planar_mode0 || (vga.gc[gc_enable_set_reset] & mask) ? Vga::any_state
                               : one                                                 ? byte(std::countr_zero(mask))
                                                                                     : Vga::several_planes;
        }
    }
    plan.read_plane = chain4() || (vga.gc[gc_mode] & 0x08) ? Vga::any_state : vga.gc[gc_read_map];
    plan.write_route = plan.route[vga.sc[sc_map_mask]];
}

using namespace pc;

byte vmem_read(word addr) {
    const byte plane = vga.plan.read_plane;
    if (plane != Vga::any_state) {
        vga.latch_at = addr;
        vga.latch_pending = 0x0F;
        return vga.planes[plane][addr];
    }
    return read_any_state(addr);
}

void vmem_write(word addr, byte value) {
    picture_changed();
    const byte route = vga.plan.write_route;
    if (route < 4) {  // a pixel of the unchained mode
        vga.planes[route][addr] = direct_byte(value, latch_for(route, addr));
        return;
    }
    if (route == Vga::any_state) {
        write_any_state(addr, value);
        return;
    }
    const byte enabled = vga.sc[sc_map_mask];
    take_latches(enabled);
    // the byte stores below may alias the plan
    const Vga::AccessPlan plan = vga.plan;
    for (unsigned left = enabled; left; left &= left - 1) {
        const int p = std::countr_zero(left);
        vga.planes[p][addr] = direct_byte(plan, value, vga.latch[p]);
    }
}

void vmem_movsb(word dst, word src, dword count) {
    if (count == 0) return;
    picture_changed();
    if (write_mode() != 1 || chain4()) {
        for (dword i = 0; i < count; ++i) vmem_write(word(dst + i), vmem_read(word(src + i)));
        return;
    }
    in_runs(dst, src, count, [](word d, word s, dword, dword n) {
        each_enabled_plane([&](byte* plane) {
            if (d > s && d < s + n) {  // a forward byte copy repeats the pattern
                for (dword i = 0; i < n; ++i) plane[d + i] = plane[s + i];
            } else {
                std::memmove(plane + d, plane + s, n);
            }
        });
    });
    vga.latch_at = word(src + count - 1);
    vga.latch_pending = 0x0F;
}

void vmem_store(word dst, const byte* src, dword count) {
    picture_changed();
    if (!plain_store()) {
        for (dword i = 0; i < count; ++i) vmem_write(word(dst + i), src[i]);
        return;
    }
    skip_overwritten(dst, src, count);
    in_runs(dst, 0, count, [&](word d, word, dword done, dword n) {
        each_enabled_plane([&](byte* plane) { std::memcpy(plane + d, src + done, n); });
    });
}

void vmem_store_nz(word dst, const byte* src, dword count) { vmem_store_nz_rows(dst, 0, src, 0, count, 1); }

void vmem_store_nz_rows(word dst, word dst_pitch, const byte* src, dword src_pitch, dword count, dword rows) {
    picture_changed();
    if (!plain_store()) {
        for (dword r = 0; r < rows; ++r, dst = word(dst + dst_pitch), src += src_pitch)
            for (dword i = 0; i < count; ++i)
                if (src[i]) vmem_write(word(dst + i), src[i]);
        return;
    }
    // the planes are apart, so plane by plane gives the byte loop's result
    with_copy_for(count, [&](auto copy) {
        each_enabled_plane(
            [&](byte* plane) { rows_nonzero(plane, dst, dst_pitch, src, src_pitch, count, rows, copy); });
    });
}

void vmem_stosw(word dst, word value, dword count) {
    picture_changed();
    const byte pair[2] = {byte(value), byte(value >> 8)};
    if (!plain_store()) {
        for (dword i = 0; i < 2 * count; ++i) vmem_write(word(dst + i), pair[i & 1]);
        return;
    }
    dword bytes = 2 * count;
    if (bytes > 0x10000) {  // the last 64 KB win; an even skip keeps the byte order
        dst = word(dst + bytes - 0x10000);
        bytes = 0x10000;
    }
    in_runs(dst, 0, bytes, [&](word d, word, dword done, dword n) {
        each_enabled_plane([&](byte* plane) {
            if (pair[0] == pair[1]) {  // the clear of a mode set
                std::memset(plane + d, pair[0], n);
                return;
            }
            for (dword i = 0; i < n; ++i) plane[d + i] = pair[(done + i) & 1];
        });
    });
}

void vmem_pixels_through_latches(const dword* pixels, dword count, byte value) {
    if (count == 0) return;
    vga.sc_index = sc_map_mask;
    for (dword i = pixels_on_one_plane(pixels, 0, count, value); i < count;
         i = pixels_on_one_plane(pixels, i + 1, count, value)) {
        const word addr = word(pixels[i]);
        map_mask_write(byte(pixels[i] >> 16));
        vmem_read(addr);
        vmem_write(addr, value);
    }
}
