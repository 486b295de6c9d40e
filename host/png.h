// PNG files of the pictures the machine shows.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace host {

// Every PNG the machine writes carries this text chunk right after its
// header: what tells a capture from any other file.
constexpr const char* capture_key = "Software";
constexpr const char* capture_text = "brumelt machine capture";
constexpr std::size_t capture_head_bytes = 128;
// Whether the first capture_head_bytes of a file are those of a capture.
bool is_capture(const std::string& head);

// 'rgb' is 0x00RRGGBB per pixel, rows top first. False when it cannot write.
bool write_png(const std::string& path, const std::vector<std::uint32_t>& rgb, int w, int h);
// The same into an open file, which it leaves open.
bool write_png(std::FILE* f, const std::vector<std::uint32_t>& rgb, int w, int h);
// The picture the card shows now.
bool save_screen_png(const std::string& path);
bool save_screen_png(std::FILE* f);

}  // namespace host
