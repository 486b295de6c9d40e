#include "png.h"

#include <filesystem>

#include "files/png.h"
#include "pc/machine/machine.h"

namespace host {

// The signature must come first, the mark may stand anywhere in head. After the 8-byte signature,
// the 25-byte header chunk and a 4-byte length, the 36-byte mark ends at byte 73, within
// capture_head_bytes.
bool is_capture(const std::string& head) {
    static const std::string signature = "\x89PNG\r\n\x1a\n";
    static const std::string mark = std::string("tEXt") + capture_key + '\0' + capture_text;
    return head.rfind(signature, 0) == 0 && head.find(mark) != std::string::npos;
}

namespace {

const files::PngText capture_mark{capture_key, capture_text};

// 0x00RRGGBB per pixel to the file's red, green and blue bytes.
std::vector<std::uint8_t> rgb_bytes(const std::vector<std::uint32_t>& rgb) {
    std::vector<std::uint8_t> bytes(rgb.size() * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        bytes[3 * i] = std::uint8_t(rgb[i] >> 16);
        bytes[3 * i + 1] = std::uint8_t(rgb[i] >> 8);
        bytes[3 * i + 2] = std::uint8_t(rgb[i]);
    }
    return bytes;
}

}  // namespace

std::string png_bytes(const std::vector<std::uint32_t>& rgb, int w, int h) {
    return files::png_bytes(rgb_bytes(rgb).data(), w, h, files::PngColour::rgb, &capture_mark);
}

bool write_png(const std::string& path, const std::vector<std::uint32_t>& rgb, int w, int h, std::string* error) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return files::write_png(path, rgb_bytes(rgb).data(), w, h, files::PngColour::rgb, &capture_mark, error);
}

std::string screen_png_bytes() {
    std::vector<std::uint32_t> rgb;
    int w = 0, h = 0;
    pc::displayed_rgb32(rgb, w, h);
    return png_bytes(rgb, w, h);
}

bool save_screen_png(const std::string& path, std::string* error) {
    std::vector<std::uint32_t> rgb;
    int w = 0, h = 0;
    pc::displayed_rgb32(rgb, w, h);
    return write_png(path, rgb, w, h, error);
}

}  // namespace host
