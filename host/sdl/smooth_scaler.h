// The window's picture drawn by the processor: the card's picture enlarged
// by the sharp factor with hard edges, then filtered linearly to the size
// it is shown at, both in one pass.
#pragma once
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
    // 'out' is dw by dh with 'pitch' pixels a row, written past the caches
    // for another process to read.
    void scale(const Picture& in, std::uint32_t* out, int pitch, int dw, int dh);

private:
    // An output pixel's place on one axis: source pixel 'at', and the weight
    // (of 256) of the pixel after it.
    struct Tap {
        int at;
        int weight;
    };
    static std::vector<Tap> taps(int n, int d, int k);
    void lay_out(int w, int h, int dw, int dh);
    void horizontal(const Picture& in, int row, std::uint32_t* out) const;

    int w_ = 0, h_ = 0, dw_ = 0, dh_ = 0;
    std::vector<Tap> across_, down_;
    // The output columns a source pixel fills alone, left to right.
    struct Run {
        int at, start, length;
    };
    std::vector<Run> runs_;
    std::vector<int> edges_;  // the output columns that fall across a source pixel's edge
    int whole_ = 0;           // each source pixel to this many output columns alone (at most 4), or 0
    std::vector<std::uint32_t> line_a_, line_b_;  // two source rows widened, and room for a run's last four
};

}  // namespace host
