// PNG files of the pictures the machine shows.
#pragma once
#include <cstdint>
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

// 'rgb' is 0x00RRGGBB per pixel, rows top first: the file's bytes.
std::string png_bytes(const std::vector<std::uint32_t>& rgb, int w, int h);
// The same as a file, which takes the place of an old one only once whole;
// the folder is made as needed. False, with the reason in 'error' when
// given, when it cannot write.
bool write_png(const std::string& path, const std::vector<std::uint32_t>& rgb, int w, int h,
               std::string* error = nullptr);
// The picture the card shows now.
std::string screen_png_bytes();
bool save_screen_png(const std::string& path, std::string* error = nullptr);

}  // namespace host
