#include "smooth_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {
namespace {

std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight) {
    const std::uint32_t wb = std::uint32_t(weight), wa = 256 - wb;
    const std::uint32_t rb = ((a & 0xFF00FF) * wa + (b & 0xFF00FF) * wb) >> 8 & 0xFF00FF;
    const std::uint32_t g = ((a & 0x00FF00) * wa + (b & 0x00FF00) * wb) >> 8 & 0x00FF00;
    return rb | g;
}

// Two rows at one weight, four pixels a step: each byte on its own is the
// same sum as in blend().
void blend_rows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out, int n, int weight) {
    using bytes16 = std::uint8_t __attribute__((vector_size(16)));
    using words16 = std::uint16_t __attribute__((vector_size(32)));
    const words16 wb = words16{} + std::uint16_t(weight), wa = words16{} + std::uint16_t(256 - weight);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        bytes16 va, vb;
        std::memcpy(&va, a + x, sizeof va);
        std::memcpy(&vb, b + x, sizeof vb);
        words16 sum = __builtin_convertvector(va, words16) * wa + __builtin_convertvector(vb, words16) * wb;
        bytes16 o = __builtin_convertvector(sum >> 8, bytes16);
        std::memcpy(out + x, &o, sizeof o);
    }
    for (; x < n; ++x) out[x] = blend(a[x], b[x], weight);
}

// The next column from x on where the two rows differ, or w.
int next_change(const std::uint8_t* a, const std::uint8_t* b, int x, int w) {
    for (; x + 16 <= w; x += 16) {
        std::uint8_t differ = 0;
        for (int i = 0; i < 16; ++i) differ |= a[x + i] ^ b[x + i];
        if (differ) break;
    }
    while (x < w && a[x] == b[x]) ++x;
    return x;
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

void SmoothScaler::horizontal(const Picture& in, int row, std::uint32_t* out, Span s) const {
    const std::uint8_t* px = in.indices + std::size_t(row) * in.w;
    for (int x = s.begin; x < s.end; ++x) {
        const Tap t = across_[x];
        const std::uint32_t v = in.colours[px[t.at]];
        out[x] = t.weight ? blend(v, in.colours[px[t.at + 1]], t.weight) : v;
    }
}

void SmoothScaler::lay_out(int w, int h, int dw, int dh) {
    const int k = sharp_factor(w, h, dw, dh);
    across_ = taps(w, dw, k);
    down_ = taps(h, dh, k);
    edges_.clear();
    runs_.clear();
    first_.assign(w, dw);
    end_.assign(w, 0);
    for (int x = 0; x < dw; ++x) {
        const Tap t = across_[x];
        if (t.weight) edges_.push_back(x);
        if (runs_.empty() || runs_.back().at != t.at) runs_.push_back({t.at, x, 0});
        ++runs_.back().length;
        for (int c : {t.at, t.at + (t.weight ? 1 : 0)}) {
            first_[c] = std::min(first_[c], x);
            end_[c] = std::max(end_[c], x + 1);
        }
    }
    for (int c = w - 2; c >= 0; --c) first_[c] = std::min(first_[c], first_[c + 1]);
    for (int c = 1; c < w; ++c) end_[c] = std::max(end_[c], end_[c - 1]);
    w_ = w, h_ = h, dw_ = dw, dh_ = dh;
    line_a_.resize(dw + 3);
    line_b_.resize(dw + 3);
}

void SmoothScaler::remember(const Picture& in, std::uint32_t* out, int pitch) {
    last_.assign(in.indices, in.indices + std::size_t(in.w) * in.h);
    std::copy(in.colours, in.colours + 256, last_colours_.begin());
    last_out_ = out, last_pitch_ = pitch;
}

void SmoothScaler::scale(const Picture& in, std::uint32_t* out, int pitch, int dw, int dh) {
    if (in.w != w_ || in.h != h_ || dw != dw_ || dh != dh_) lay_out(in.w, in.h, dw, dh);
    remember(in, out, pitch);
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
            std::memcpy(out, widened(t.at, -1), std::size_t(dw) * 4);
            continue;
        }
        const std::uint32_t* a = widened(t.at, t.at + 1);
        blend_rows(a, widened(t.at + 1, t.at), out, dw, t.weight);
    }
}

// Each source row's changed pixels as output columns, the last picture
// brought up to date on the way. A few unchanged pixels between two
// changes are cheaper drawn again than a span more.
void SmoothScaler::find_changes(const Picture& in) {
    constexpr int gap = 4;
    changes_.clear();
    row_at_.resize(h_ + 1);
    for (int r = 0; r < h_; ++r) {
        row_at_[r] = changes_.size();
        const std::uint8_t* now = in.indices + std::size_t(r) * w_;
        std::uint8_t* was = last_.data() + std::size_t(r) * w_;
        for (int x = next_change(now, was, 0, w_); x < w_; x = next_change(now, was, x, w_)) {
            int first = x, last = x;
            for (++x; x < w_ && x - last <= gap; ++x)
                if (now[x] != was[x]) last = x;
            std::memcpy(was + first, now + first, std::size_t(last - first + 1));
            if (first_[first] < end_[last]) changes_.push_back({first_[first], end_[last]});
        }
    }
    row_at_[h_] = changes_.size();
}

// Output row y over the columns of s, straight from the source.
void SmoothScaler::output_row(const Picture& in, int y, std::uint32_t* out, Span s) {
    const Tap t = down_[y];
    if (!t.weight) {
        horizontal(in, t.at, out, s);
        return;
    }
    horizontal(in, t.at, line_a_.data(), s);
    horizontal(in, t.at + 1, line_b_.data(), s);
    blend_rows(line_a_.data() + s.begin, line_b_.data() + s.begin, out + s.begin, s.end - s.begin, t.weight);
}

void SmoothScaler::rescale(const Picture& in, std::uint32_t* out, int pitch, int dw, int dh) {
    if (in.w != w_ || in.h != h_ || dw != dw_ || dh != dh_ || out != last_out_ || pitch != last_pitch_ ||
        !std::equal(in.colours, in.colours + 256, last_colours_.begin())) {
        scale(in, out, pitch, dw, dh);
        return;
    }
    find_changes(in);
    for (int y = 0; y < dh; ++y, out += pitch) {
        // the changes of the one or two source rows the output row is made
        // of, merged where they meet
        const Tap t = down_[y];
        // a row made of the same one source row as the row above is a copy of it
        const bool as_above = y > 0 && !t.weight && !down_[y - 1].weight && down_[y - 1].at == t.at;
        std::size_t i = row_at_[t.at], i_end = row_at_[t.at + 1];
        std::size_t j = i_end, j_end = t.weight ? row_at_[t.at + 2] : i_end;
        auto next = [&] {
            return j == j_end || (i < i_end && changes_[i].begin <= changes_[j].begin) ? changes_[i++] : changes_[j++];
        };
        while (i < i_end || j < j_end) {
            Span s = next();
            while ((i < i_end && changes_[i].begin <= s.end) || (j < j_end && changes_[j].begin <= s.end))
                s.end = std::max(s.end, next().end);
            if (as_above) {
                std::memcpy(out + s.begin, out - pitch + s.begin, std::size_t(s.end - s.begin) * 4);
            } else {
                output_row(in, y, out, s);
            }
        }
    }
}

}  // namespace host
