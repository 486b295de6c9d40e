#include "pc/vga/picture_lines.h"

#include "pc/vga/vga.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define WITH_AVX512 1
#endif

namespace pc {
namespace {

#ifdef WITH_AVX512

#define AVX512_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// 64 pixels a step: 16 addresses of each plane side by side in one
// register, put in pixel order by one byte permute, looked up per component
// in 256-byte tables (two two-register permutes and a blend on the top bit),
// then interleaved into pixels. The unpacks work within 128-bit lanes, so
// the first permute leaves the pixels in the order that the unpacks undo:
// byte s holds pixel 16 * o + 4 * L + e, for L = s / 16, o = s % 16 / 4,
// e = s % 4 (plane e, address 4 * o + L).
struct PixelOrder {
    alignas(64) byte at[64];
    constexpr PixelOrder() : at() {
        for (int s = 0; s < 64; ++s) at[s] = byte(s % 4 * 16 + s % 16 / 4 * 4 + s / 16);
    }
};
constexpr PixelOrder pixel_order;

AVX512_VBMI __m128i plane_bytes(int p, int at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(vga.planes[p] + at));
}

AVX512_VBMI void avx512_line(std::uint32_t* out, int w, word row, const ComponentTables& tables) {
    const __m512i to_pixels = _mm512_load_si512(pixel_order.at);
    __m512i table[3][4];
    const byte* components[3] = {tables.blue, tables.green, tables.red};
    for (int c = 0; c < 3; ++c)
        for (int q = 0; q < 4; ++q) table[c][q] = _mm512_load_si512(components[c] + 64 * q);
    const __m512i zero = _mm512_setzero_si512();
    for (int i = 0; i < w / 4; i += 16, out += 64) {
        __m512i planes = _mm512_zextsi128_si512(plane_bytes(0, row + i));
        planes = _mm512_inserti32x4(planes, plane_bytes(1, row + i), 1);
        planes = _mm512_inserti32x4(planes, plane_bytes(2, row + i), 2);
        planes = _mm512_inserti32x4(planes, plane_bytes(3, row + i), 3);
        const __m512i index = _mm512_maskz_permutexvar_epi8(~__mmask64(0), to_pixels, planes);
        const __mmask64 upper = _mm512_movepi8_mask(index);
        __m512i value[3];
        for (int c = 0; c < 3; ++c) {
            const __m512i low = _mm512_permutex2var_epi8(table[c][0], index, table[c][1]);
            const __m512i high = _mm512_permutex2var_epi8(table[c][2], index, table[c][3]);
            value[c] = _mm512_mask_blend_epi8(upper, low, high);
        }
        const __m512i bg_low = _mm512_unpacklo_epi8(value[0], value[1]);
        const __m512i bg_high = _mm512_unpackhi_epi8(value[0], value[1]);
        const __m512i r_low = _mm512_unpacklo_epi8(value[2], zero);
        const __m512i r_high = _mm512_unpackhi_epi8(value[2], zero);
        _mm512_storeu_si512(out, _mm512_unpacklo_epi16(bg_low, r_low));
        _mm512_storeu_si512(out + 16, _mm512_unpackhi_epi16(bg_low, r_low));
        _mm512_storeu_si512(out + 32, _mm512_unpacklo_epi16(bg_high, r_high));
        _mm512_storeu_si512(out + 48, _mm512_unpackhi_epi16(bg_high, r_high));
    }
}

VectorLine found() {
    __builtin_cpu_init();  // found() may run among the static initialisers
    return __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw") ? avx512_line : nullptr;
}

#else

VectorLine found() { return nullptr; }

#endif

VectorLine in_use = found();

}  // namespace

VectorLine vector_line() { return in_use; }

void use_vector_line(bool on) { in_use = on ? found() : nullptr; }

}  // namespace pc
