#include "smooth_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace host {
namespace {

std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight) {
    const std::uint32_t wb = std::uint32_t(weight), wa = 256 - wb;
    const std::uint32_t rb = ((a & 0xFF00FF) * wa + (b & 0xFF00FF) * wb) >> 8 & 0xFF00FF;
    const std::uint32_t g = ((a & 0x00FF00) * wa + (b & 0x00FF00) * wb) >> 8 & 0x00FF00;
    return rb | g;
}

using bytes16 = std::uint8_t __attribute__((vector_size(16)));

// The framebuffer's rows go to the display server and are never read here:
// stored past the caches, their lines are not read in first.
void put4(std::uint32_t* out, bytes16 four) {
#ifdef __SSE2__
    __m128i v;
    std::memcpy(&v, &four, sizeof v);
    _mm_stream_si128(reinterpret_cast<__m128i*>(out), v);
#else
    std::memcpy(out, &four, sizeof four);
#endif
}

// The streamed rows in memory before the display server is told of them.
void fence() {
#ifdef __SSE2__
    _mm_sfence();
#endif
}

// An output row of n pixels, four at a time from four(x) where the
// framebuffer is aligned for it, the ends one at a time from one(x).
template <class Four, class One>
void write_row(std::uint32_t* out, int n, Four four, One one) {
    int x = 0;
    for (; x < n && reinterpret_cast<std::uintptr_t>(out + x) % sizeof(bytes16); ++x) out[x] = one(x);
    for (; x + 4 <= n; x += 4) put4(out + x, four(x));
    for (; x < n; ++x) out[x] = one(x);
}

void copy_row(const std::uint32_t* a, std::uint32_t* out, int n) {
    write_row(
        out, n,
        [&](int x) {
            bytes16 v;
            std::memcpy(&v, a + x, sizeof v);
            return v;
        },
        [&](int x) { return a[x]; });
}

// Two rows at one weight, four pixels a step: each byte on its own is the
// same sum as in blend().
void blend_rows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out, int n, int weight) {
    using words16 = std::uint16_t __attribute__((vector_size(32)));
    const words16 wb = words16{} + std::uint16_t(weight), wa = words16{} + std::uint16_t(256 - weight);
    write_row(
        out, n,
        [&](int x) {
            bytes16 va, vb;
            std::memcpy(&va, a + x, sizeof va);
            std::memcpy(&vb, b + x, sizeof vb);
            words16 sum = __builtin_convertvector(va, words16) * wa + __builtin_convertvector(vb, words16) * wb;
            return __builtin_convertvector(sum >> 8, bytes16);
        },
        [&](int x) { return blend(a[x], b[x], weight); });
}

// A row widened by a whole factor L: four source pixels a step make L
// stores of four output pixels.
template <int L>
void widen(const std::uint8_t* px, const std::uint32_t* colours, int w, std::uint32_t* out) {
    int i = 0;
    for (; i + 4 <= w; i += 4, out += 4 * L) {
        const std::uint32_t c[4] = {colours[px[i]], colours[px[i + 1]], colours[px[i + 2]], colours[px[i + 3]]};
        for (int s = 0; s < L; ++s) {
            const std::uint32_t four[4] = {c[4 * s / L], c[(4 * s + 1) / L], c[(4 * s + 2) / L], c[(4 * s + 3) / L]};
            std::memcpy(out + 4 * s, four, sizeof four);
        }
    }
    for (; i < w; ++i, out += L)
        for (int m = 0; m < L; ++m) out[m] = colours[px[i]];
}

}  // namespace

int sharp_factor(int w, int h, int dw, int dh) { return std::max({1, (dw + w - 1) / w, (dh + h - 1) / h}); }

// Linear filtering samples the enlarged picture at the centre of each
// output pixel; two neighbouring texels of it come from one source pixel
// unless the sample falls across a source pixel's edge.
std::vector<SmoothScaler::Tap> SmoothScaler::taps(int n, int d, int k) {
    std::vector<Tap> out(d);
    const int texels = n * k;
    for (int i = 0; i < d; ++i) {
        double u = std::clamp((i + 0.5) * texels / d - 0.5, 0.0, double(texels - 1));
        int t0 = int(u), t1 = std::min(t0 + 1, texels - 1);
        int weight = t0 / k == t1 / k ? 0 : int(std::lround((u - t0) * 256));
        out[i] = weight == 256 ? Tap{t1 / k, 0} : Tap{t0 / k, weight};
    }
    return out;
}

void SmoothScaler::horizontal(const Picture& in, int row, std::uint32_t* out) const {
    const std::uint8_t* px = in.indices + std::size_t(row) * in.w;
    switch (whole_) {
    case 1: widen<1>(px, in.colours, in.w, out); return;
    case 2: widen<2>(px, in.colours, in.w, out); return;
    case 3: widen<3>(px, in.colours, in.w, out); return;
    case 4: widen<4>(px, in.colours, in.w, out); return;
    }
    // four pixels a store: the stores past a run's end are the next run's
    // to overwrite, or the line's spare room
    for (const Run& r : runs_) {
        const std::uint32_t v = in.colours[px[r.at]];
        const std::uint32_t four[4] = {v, v, v, v};
        for (int j = 0; j < r.length; j += 4) std::memcpy(out + r.start + j, four, sizeof four);
    }
    for (int x : edges_) {
        const Tap t = across_[x];
        out[x] = blend(in.colours[px[t.at]], in.colours[px[t.at + 1]], t.weight);
    }
}

void SmoothScaler::lay_out(int w, int h, int dw, int dh) {
    const int k = sharp_factor(w, h, dw, dh);
    across_ = taps(w, dw, k);
    down_ = taps(h, dh, k);
    edges_.clear();
    runs_.clear();
    for (int x = 0; x < dw; ++x) {
        const Tap t = across_[x];
        if (t.weight) edges_.push_back(x);
        if (runs_.empty() || runs_.back().at != t.at) runs_.push_back({t.at, x, 0});
        ++runs_.back().length;
    }
    // every source pixel to the same number of columns, no blend between
    const int l = runs_.empty() ? 0 : runs_.front().length;
    const bool whole = l <= 4 && dw == w * l && edges_.empty() &&
                       std::all_of(runs_.begin(), runs_.end(), [&](const Run& r) { return r.length == l; });
    whole_ = whole ? l : 0;
    w_ = w, h_ = h, dw_ = dw, dh_ = dh;
    line_a_.resize(dw + 3);
    line_b_.resize(dw + 3);
}

void SmoothScaler::scale(const Picture& in, std::uint32_t* out, int pitch, int dw, int dh) {
    if (in.w != w_ || in.h != h_ || dw != dw_ || dh != dh_) lay_out(in.w, in.h, dw, dh);
    // Rows come in order, so the two source rows widened last are the ones
    // the next output row needs again; a new one replaces the one not kept.
    int row_a = -1, row_b = -1;
    auto widened = [&](int row, int keep) -> const std::uint32_t* {
        if (row == row_a) return line_a_.data();
        if (row == row_b) return line_b_.data();
        const bool into_a = row_a != keep;
        std::vector<std::uint32_t>& line = into_a ? line_a_ : line_b_;
        (into_a ? row_a : row_b) = row;
        horizontal(in, row, line.data());
        return line.data();
    };
    for (int y = 0; y < dh; ++y, out += pitch) {
        const Tap t = down_[y];
        if (!t.weight) {
            copy_row(widened(t.at, -1), out, dw);
            continue;
        }
        const std::uint32_t* a = widened(t.at, t.at + 1);
        blend_rows(a, widened(t.at + 1, t.at), out, dw, t.weight);
    }
    fence();
}

}  // namespace host
