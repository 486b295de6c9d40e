/*
 * Saves an RGBA picture as an 8-bit PNG through libpng and reports failure as false.
 */
#include "rgbapng.h"

#include <png.h>

#include <cstdio>

namespace content {

bool write_png(const std::string& path, const Rgba& o) {
    std::FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng signals an error by jumping back here, so the calls below need no checks of their
    // own; both structs and the file are released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        return false;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, png_uint_32(o.w), png_uint_32(o.h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < o.h; ++y) png_write_row(png, reinterpret_cast<png_const_bytep>(&o.px[size_t(y) * o.w]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a late write error shows up here.
    return std::fclose(fp) == 0;
}

}  // namespace content
