// RGBA pictures of the tools around the content (contact sheets, the
// desktop icon), written as PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files/png.h"

namespace content {

struct Rgba {
    int w, h;
    std::vector<uint32_t> px;  // 0xAABBGGRR, as PNG rows lie in memory
    void set(int x, int y, uint32_t c) {
        if (x >= 0 && x < w && y >= 0 && y < h) px[size_t(y) * w + x] = c;
    }
};

inline uint32_t rgba(int r, int g, int b, int a = 255) {
    return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r);
}

// False when the file cannot be written.
inline bool write_png(const std::string& path, const Rgba& o) {
    return files::write_png(path, reinterpret_cast<const std::uint8_t*>(o.px.data()), o.w, o.h, files::PngColour::rgba);
}

}  // namespace content
