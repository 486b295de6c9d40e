#include "sight.h"

#include <algorithm>
#include <cstdlib>

#include "pc/machine/machine.h"

namespace host::bot {
namespace {

constexpr int width = 320, height = 200;

int brightness(std::uint32_t c) { return int(c >> 16 & 0xFF) + int(c >> 8 & 0xFF) + int(c & 0xFF); }

// The dark outline of the match's letters.
bool ink(std::uint32_t c) { return brightness(c) < 120; }

// The match's writing: the list of players at the top left, the life at the
// top right. It changes with the scores and is no animal.
bool writing(int x, int y) { return y < 8 || (y < 32 && x < 136); }

int inked(const View& v, const Box& b) {
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) n += ink(v.at(x, y));
    return n;
}

// A learnt colour holds against this many frames of another (a minute of a
// still view), and loses two votes for each: an animal that stays put
// becomes part of the farmyard only after half as long as the farmyard has
// been seen without it.
constexpr std::uint16_t most_votes = 4200;
// Votes before a pixel is known well enough to tell an animal on it.
constexpr std::uint16_t known_votes = 16;
// The smallest blob taken for an animal, and the widest that is one animal.
constexpr int least_pixels = 30;
constexpr int widest_animal = 36;

}  // namespace

View look() {
    View v;
    pc::displayed_rgb32(v.rgb, v.w, v.h);
    return v;
}

bool dark(const View& v) {
    std::size_t lit = 0;
    for (std::uint32_t c : v.rgb) lit += (c >> 16 & 0xFF) > 24 || (c >> 8 & 0xFF) > 24 || (c & 0xFF) > 24;
    return lit * 100 < v.rgb.size();
}

double moved(const View& a, const View& b) {
    if (a.w != b.w || a.h != b.h || a.rgb.empty()) return 1;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i];
    return double(n) / double(a.rgb.size());
}

std::array<bool, 4> listed(const View& v) {
    std::array<bool, 4> lines{};
    if (v.text()) return lines;
    for (int i = 0; i < 4; ++i)
        lines[i] = inked(v, {0, 8 * i, 12, 8 * i + 7}) >= 4 && inked(v, {100, 8 * i, 106, 8 * i + 7}) >= 3;
    return lines;
}

void PointerLook::seen_at(const View& v, int x, int y) {
    const bool moved_on = std::abs(x - x_) + std::abs(y - y_) >= 4;
    x_ = x, y_ = y;
    if (!moved_on || v.text()) return;
    ++moves_;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            if (x + dx < 0 || y + dy < 0 || x + dx >= v.w || y + dy >= v.h) continue;
            const std::size_t i = std::size_t(dy + reach) * side + (dx + reach);
            const std::uint32_t c = v.at(x + dx, y + dy);
            if (c == colour_[i])
                votes_[i] = std::uint8_t(std::min(20, votes_[i] + 1));
            else if (votes_[i] > 0)
                --votes_[i];
            else
                colour_[i] = c, votes_[i] = 1;
        }
}

bool PointerLook::hides(int x, int y) const {
    const int dx = x - x_, dy = y - y_;
    if (std::abs(dx) > reach || std::abs(dy) > reach) return false;
    return moves_ < 20 || votes_[std::size_t(dy + reach) * side + (dx + reach)] >= 4;
}

void Farmyard::learn(const View& v, const PointerLook& pointer) {
    if (v.text()) return;
    if (colour_.empty()) colour_.assign(v.rgb.size(), 0), votes_.assign(v.rgb.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (pointer.hides(x, y) || writing(x, y)) continue;
            const std::size_t i = std::size_t(y) * width + x;
            if (v.rgb[i] == colour_[i]) {
                votes_[i] = std::min<std::uint16_t>(most_votes, votes_[i] + 1);
            } else if (votes_[i] > 2) {
                votes_[i] -= 2;
            } else {
                colour_[i] = v.rgb[i];
                votes_[i] = 1;
            }
        }
}

std::vector<Box> Farmyard::animals(const View& v, const PointerLook& pointer) const {
    std::vector<Box> found;
    if (v.text() || colour_.empty()) return found;
    std::vector<std::uint8_t> odd(v.rgb.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * width + x;
            // 1: unlike the farmyard; 3: under the pointer, which may hide part of an animal
            odd[i] = pointer.hides(x, y)                                                     ? 3
                     : !writing(x, y) && votes_[i] >= known_votes && v.rgb[i] != colour_[i] ? 1
                                                                                              : 0;
        }
    std::vector<int> stack;
    std::vector<std::pair<Box, int>> blobs;
    for (std::size_t start = 0; start < odd.size(); ++start) {
        if (odd[start] != 1) continue;
        Box b{width, height, 0, 0};
        int pixels = 0;
        odd[start] = 2;
        stack.assign(1, int(start));
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % width, y = i / width;
            if (odd[i] == 2) {
                b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
                ++pixels;
            }
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const std::size_t n = std::size_t(ny) * width + nx;
                    if (odd[n] == 1) odd[n] = 2, stack.push_back(int(n));
                    if (odd[n] == 3) odd[n] = 4, stack.push_back(int(n));
                }
        }
        if (pixels >= least_pixels && b.h() >= 4 && b.w() >= 5) blobs.push_back({b, pixels});
    }
    std::sort(blobs.begin(), blobs.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [b, pixels] : blobs) {
        if (b.w() <= widest_animal) {
            found.push_back(b);
            continue;
        }
        // two animals side by side in neighbouring holes
        const int mid = (b.x0 + b.x1) / 2;
        found.push_back({b.x0, b.y0, mid, b.y1});
        found.push_back({mid, b.y0, b.x1, b.y1});
    }
    return found;
}

}  // namespace host::bot
