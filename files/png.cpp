#include "files/png.h"

#include <png.h>

#include <cstddef>

#include "files/files.h"

namespace files {

namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

}  // namespace

std::string png_bytes(const std::uint8_t* pixels, int w, int h, PngColour colour, const PngText* text) {
    const bool rgba = colour == PngColour::rgba;
    const std::size_t row_bytes = std::size_t(w) * (rgba ? 4 : 3);
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_set_write_fn(png, &out, append, nullptr);
        png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, rgba ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (text) {
            png_text chunk{};
            chunk.compression = PNG_TEXT_COMPRESSION_NONE;
            chunk.key = const_cast<char*>(text->key);
            chunk.text = const_cast<char*>(text->text);
            png_set_text(png, info, &chunk, 1);
        }
        png_write_info(png, info);
        for (int y = 0; y < h; ++y) png_write_row(png, pixels + std::size_t(y) * row_bytes);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return ok ? out : std::string();
}

bool write_png(const std::string& path, const std::uint8_t* pixels, int w, int h, PngColour colour, const PngText* text,
               std::string* error) {
    const std::string bytes = png_bytes(pixels, w, h, colour, text);
    if (bytes.empty()) {
        if (error) *error = "the picture cannot be encoded";
        return false;
    }
    return write_whole(path, bytes.data(), bytes.size(), error);
}

}  // namespace files
