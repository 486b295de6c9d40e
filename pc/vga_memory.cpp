// Video memory at A000h through the Graphics Controller's data path: reads
// load the four latches, writes combine the CPU byte, set/reset, the latches
// and the bit mask as the write mode says, into the planes the map mask
// enables. The block forms give the byte loop's result; for the register
// states the programs draw in they move whole runs per plane.
#include <algorithm>
#include <cstring>

#include "vga.h"
#include "vmem.h"

namespace pc {
namespace {

byte rotate(byte v) {
    int n = vga.gc[gc_data_rotate] & 0x07;
    return byte(v >> n | v << (8 - n));
}

byte combine(byte data, byte latch) {
    switch (vga.gc[gc_data_rotate] >> 3 & 0x03) {
    case 1: return data & latch;
    case 2: return data | latch;
    case 3: return data ^ latch;
    default: return data;
    }
}

// The byte plane p receives in write modes 0, 2 and 3.
byte plane_data(int p, byte value, byte& mask) {
    byte set_reset = (vga.gc[gc_set_reset] >> p & 1) ? 0xFF : 0x00;
    switch (write_mode()) {
    case 0:
        return (vga.gc[gc_enable_set_reset] >> p & 1) ? set_reset : rotate(value);
    case 2:
        return (value >> p & 1) ? 0xFF : 0x00;
    default:  // 3: the rotated byte narrows the bit mask
        mask &= rotate(value);
        return set_reset;
    }
}

void write_planes(word offset, byte value, byte planes_enabled) {
    byte mask_base = vga.gc[gc_bit_mask];
    for (int p = 0; p < 4; ++p) {
        if (!(planes_enabled >> p & 1)) continue;
        byte latch = vga.latch[p];
        if (write_mode() == 1) {
            vga.planes[p][offset] = latch;
            continue;
        }
        byte mask = mask_base;
        byte data = combine(plane_data(p, value, mask), latch);
        vga.planes[p][offset] = byte((data & mask) | (latch & ~mask));
    }
}

// The register state of a plain store: write mode 0, replace, no rotation,
// no set/reset on an enabled plane, every bit from the data, planar memory.
bool plain_store() {
    return write_mode() == 0 && vga.gc[gc_data_rotate] == 0 && vga.gc[gc_bit_mask] == 0xFF &&
           (vga.gc[gc_enable_set_reset] & vga.seq[seq_map_mask]) == 0 && !chain4();
}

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

template <class F>
void each_enabled_plane(F f) {
    for (int p = 0; p < 4; ++p)
        if (vga.seq[seq_map_mask] >> p & 1) f(vga.planes[p]);
}

// Only the last 64 KB of a longer store can still be seen.
void skip_overwritten(word& dst, const byte*& src, dword& count) {
    if (count <= 0x10000) return;
    dword skip = count - 0x10000;
    dst = word(dst + skip);
    src += skip;
    count = 0x10000;
}

void copy_nonzero(byte* out, const byte* in, dword n) {
    dword i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t v, d;
        std::memcpy(&v, in + i, 8);
        if (!v) continue;
        std::memcpy(&d, out + i, 8);
        constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
        // high bit of each byte set where the byte is not 0
        std::uint64_t nonzero = (((v & low7) + low7) | v) & ~low7;
        std::uint64_t keep = (nonzero >> 7) * 0xFF;
        d = (d & ~keep) | (v & keep);
        std::memcpy(out + i, &d, 8);
    }
    for (; i < n; ++i)
        if (in[i]) out[i] = in[i];
}

}  // namespace
}  // namespace pc

using namespace pc;

byte vmem_read(word addr) {
    word offset = chain4() ? word(addr & ~3) : addr;
    for (int p = 0; p < 4; ++p) vga.latch[p] = vga.planes[p][offset];
    if (chain4()) return vga.latch[addr & 3];
    if (!(vga.gc[gc_mode] & 0x08)) return vga.latch[vga.gc[gc_read_map]];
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

void vmem_write(word addr, byte value) {
    byte enabled = vga.seq[seq_map_mask];
    if (chain4()) {
        // chain 4: the two low address bits pick the plane
        write_planes(word(addr & ~3), value, enabled & (1 << (addr & 3)));
        return;
    }
    write_planes(addr, value, enabled);
}

void vmem_movsb(word dst, word src, dword count) {
    if (count == 0) return;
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
    word last = word(src + count - 1);
    for (int p = 0; p < 4; ++p) vga.latch[p] = vga.planes[p][last];
}

void vmem_store(word dst, const byte* src, dword count) {
    if (!plain_store()) {
        for (dword i = 0; i < count; ++i) vmem_write(word(dst + i), src[i]);
        return;
    }
    skip_overwritten(dst, src, count);
    in_runs(dst, 0, count, [&](word d, word, dword done, dword n) {
        each_enabled_plane([&](byte* plane) { std::memcpy(plane + d, src + done, n); });
    });
}

void vmem_store_nz(word dst, const byte* src, dword count) {
    if (!plain_store()) {
        for (dword i = 0; i < count; ++i)
            if (src[i]) vmem_write(word(dst + i), src[i]);
        return;
    }
    in_runs(dst, 0, count, [&](word d, word, dword done, dword n) {
        each_enabled_plane([&](byte* plane) { copy_nonzero(plane + d, src + done, n); });
    });
}

void vmem_stosw(word dst, word value, dword count) {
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
            for (dword i = 0; i < n; ++i) plane[d + i] = pair[(done + i) & 1];
        });
    });
}
