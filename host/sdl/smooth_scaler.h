// The window's picture drawn by the processor: the card's picture enlarged
// by the sharp factor with hard edges, then filtered linearly to the size
// it is shown at, both in one pass.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace host {

// The whole-number enlargement of a w by h picture that covers dw by dh:
// its pixels are then only ever made smaller, never uneven.
int sharp_factor(int w, int h, int dw, int dh);

// The card's picture: w by h palette indices and the colour of each index,
// 0x00RRGGBB.
struct Picture {
    const std::uint8_t* indices;
    const std::uint32_t* colours;  // 256
    int w, h;
};

// One pass that gives what nearest-neighbour enlargement by k and then
// linear filtering down to the target size give.
class SmoothScaler {
public:
    // 'out' is dw by dh with 'pitch' pixels a row.
    void scale(const Picture& in, std::uint32_t* out, int pitch, int dw, int dh);
    // The same where 'out' still holds the last call's result: only the
    // pixels whose source pixels changed since are written. Other sizes,
    // colours or another 'out' make it scale().
    void rescale(const Picture& in, std::uint32_t* out, int pitch, int dw, int dh);

private:
    // An output pixel's place on one axis: source pixel 'at', and the weight
    // (of 256) of the pixel after it.
    struct Tap {
        int at;
        int weight;
    };
    // A stretch of output columns, [begin, end).
    struct Span {
        int begin, end;
    };
    static std::vector<Tap> taps(int n, int d, int k);
    void lay_out(int w, int h, int dw, int dh);
    void remember(const Picture& in, std::uint32_t* out, int pitch);
    void horizontal(const Picture& in, int row, std::uint32_t* out) const;
    void horizontal(const Picture& in, int row, std::uint32_t* out, Span s) const;
    void find_changes(const Picture& in);
    void output_row(const Picture& in, int y, std::uint32_t* out, Span s);

    int w_ = 0, h_ = 0, dw_ = 0, dh_ = 0;
    std::vector<Tap> across_, down_;
    // The output columns a source pixel fills alone, left to right.
    struct Run {
        int at, start, length;
    };
    std::vector<Run> runs_;
    std::vector<int> edges_;                      // the output columns that fall across a source pixel's edge
    std::vector<std::uint32_t> line_a_, line_b_;  // two source rows widened, and room for a run's last four

    // What the last call drew, and where.
    std::vector<std::uint8_t> last_;
    std::array<std::uint32_t, 256> last_colours_{};
    const std::uint32_t* last_out_ = nullptr;
    int last_pitch_ = 0;
    // The output columns that may depend on source column c or those after
    // it start at first_[c]; those on c or before it end at end_[c].
    std::vector<int> first_, end_;
    std::vector<Span> changes_;        // each source row's changed output columns, in order
    std::vector<std::size_t> row_at_;  // row r's in changes_[row_at_[r], row_at_[r + 1])
};

}  // namespace host
