// What a computer player makes of the picture on its screen: nothing but
// the colours of the pixels shown, as a person sees them.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace host::bot {

struct View {
    std::vector<std::uint32_t> rgb;  // 0x00RRGGBB, rows top first
    int w = 0, h = 0;
    // The text screen (its picture is not the 320 by 200 of the graphics).
    bool text() const { return w != 320 || h != 200; }
    std::uint32_t at(int x, int y) const { return rgb[std::size_t(y) * w + x]; }
};

// The picture the machine shows now.
View look();

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the end
    bool holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    int w() const { return x1 - x0; }
    int h() const { return y1 - y0; }
};

// Nearly black all over: a fade has ended or the next screen is not up yet.
bool dark(const View& v);
// The share of pixels that differ between two pictures of one size (1 when
// the sizes differ).
double moved(const View& a, const View& b);
// The match's list of players in the top left corner: whether each of its
// four lines holds a name and a score.
std::array<bool, 4> listed(const View& v);

// What the pointer looks like, learnt from the pixels that move with it:
// over whatever lies under it, its own pixels keep their colours.
class PointerLook {
public:
    static constexpr int reach = 12;  // pixels from the hot spot
    // The picture shows the pointer with its hot spot at (x, y).
    void seen_at(const View& v, int x, int y);
    // Whether the pointer, where it was last seen, draws pixel (x, y).
    bool hides(int x, int y) const;

private:
    static constexpr int side = 2 * reach + 1;
    std::array<std::uint32_t, side * side> colour_{};
    std::array<std::uint8_t, side * side> votes_{};
    int x_ = -100, y_ = -100;
    int moves_ = 0;  // looks after a move; until enough, its whole square hides
};

// The farmyard as the player has come to know it while its view stood
// still: for each pixel the colour it mostly shows. Whatever differs from
// it, in blobs of an animal's size, is an animal.
class Farmyard {
public:
    // One more still picture; the pointer is not learnt.
    void learn(const View& v, const PointerLook& pointer);
    // The animals in 'v' (what the pointer hides may join the parts of
    // one), largest first.
    std::vector<Box> animals(const View& v, const PointerLook& pointer) const;

private:
    std::vector<std::uint32_t> colour_;
    std::vector<std::uint16_t> votes_;
};

}  // namespace host::bot
