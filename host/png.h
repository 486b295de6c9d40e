// PNG files of the pictures the machine shows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// 'rgb' is 0x00RRGGBB per pixel, rows top first. False when it cannot write.
bool write_png(const std::string& path, const std::vector<std::uint32_t>& rgb, int w, int h);
// The picture the card shows now.
bool save_screen_png(const std::string& path);

}  // namespace host
