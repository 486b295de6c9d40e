#include "png.h"

#include <png.h>

#include <filesystem>

#include "files/files.h"
#include "pc/machine/machine.h"

namespace host {

bool is_capture(const std::string& head) {
    static const std::string signature = "\x89PNG\r\n\x1a\n";
    static const std::string mark = std::string("tEXt") + capture_key + '\0' + capture_text;
    return head.rfind(signature, 0) == 0 && head.find(mark) != std::string::npos;
}

namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

}  // namespace

std::string png_bytes(const std::vector<std::uint32_t>& rgb, int w, int h) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(std::size_t(w) * 3);
    bool ok = png && info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_set_write_fn(png, &out, append, nullptr);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_text text{};
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = const_cast<char*>(capture_key);
        text.text = const_cast<char*>(capture_text);
        png_set_text(png, info, &text, 1);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint32_t c = rgb[std::size_t(y) * w + x];
                row[3 * x] = png_byte(c >> 16);
                row[3 * x + 1] = png_byte(c >> 8);
                row[3 * x + 2] = png_byte(c);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return ok ? out : std::string();
}

bool write_png(const std::string& path, const std::vector<std::uint32_t>& rgb, int w, int h, std::string* error) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const std::string bytes = png_bytes(rgb, w, h);
    return files::write_whole(path, bytes.data(), bytes.size(), error);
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
