// The one PNG writer: what libpng reads back is the picture given, in
// either colour type, with the text chunk only when asked and right after
// the header; a picture that cannot be encoded writes nothing.
#include "files/png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Decoded {
    bool ok = false;
    png_uint_32 format = 0;
    std::vector<std::uint8_t> pixels;
};

// Read back by libpng in the file's own layout.
Decoded decode(const std::string& bytes) {
    Decoded d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return d;
    d.format = image.format;
    d.pixels.resize(PNG_IMAGE_SIZE(image));
    d.ok = png_image_finish_read(&image, nullptr, d.pixels.data(), 0, nullptr) != 0;
    return d;
}

// The first chunk after the 8-byte signature and the 25-byte header.
std::string chunk_after_header(const std::string& bytes) { return bytes.substr(8 + 25 + 4, 4); }

TEST(Png, EachColourTypeReadsBackAsGiven) {
    // 3 by 2, every byte distinct, the alpha channel neither 0 nor 255
    std::vector<std::uint8_t> rgb(3 * 2 * 3), rgba(3 * 2 * 4);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t(7 + 11 * i);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = std::uint8_t(200 - 7 * i);
    struct Case {
        files::PngColour colour;
        const std::vector<std::uint8_t>& pixels;
        png_uint_32 format;
    } cases[] = {
        {files::PngColour::rgb, rgb, PNG_FORMAT_RGB},
        {files::PngColour::rgba, rgba, PNG_FORMAT_RGBA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        const std::string bytes = files::png_bytes(c.pixels.data(), 3, 2, c.colour);
        const Decoded d = decode(bytes);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.format, c.format);
        EXPECT_EQ(d.pixels, c.pixels);
        EXPECT_EQ(chunk_after_header(bytes), "IDAT") << "no text unless asked";
        EXPECT_EQ(files::png_bytes(c.pixels.data(), 3, 2, c.colour), bytes) << "the same picture, the same bytes";
    }
}

TEST(Png, TheTextChunkComesRightAfterTheHeader) {
    const std::vector<std::uint8_t> px(4 * 3, 0x5A);
    const files::PngText text{"Software", "a test"};
    const std::string bytes = files::png_bytes(px.data(), 2, 2, files::PngColour::rgb, &text);
    EXPECT_EQ(chunk_after_header(bytes), "tEXt");
    EXPECT_EQ(bytes.substr(8 + 25 + 8, 15), std::string("Software\0a test", 15));
    const Decoded d = decode(bytes);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.pixels, px);
}

TEST(Png, AFileIsWrittenWholeOrNotAtAll) {
    char name[] = "/tmp/brumelt-png-XXXXXX";
    const fs::path dir = mkdtemp(name);
    const std::vector<std::uint8_t> px(4 * 4, 0x80);
    std::string error;
    EXPECT_TRUE(files::write_png((dir / "a.png").string(), px.data(), 2, 2, files::PngColour::rgba, nullptr, &error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(fs::file_size(dir / "a.png"), files::png_bytes(px.data(), 2, 2, files::PngColour::rgba).size());

    EXPECT_EQ(files::png_bytes(px.data(), 0, 2, files::PngColour::rgba), "") << "no picture of no width";
    EXPECT_FALSE(files::write_png((dir / "b.png").string(), px.data(), 0, 2, files::PngColour::rgba, nullptr, &error));
    EXPECT_EQ(error, "the picture cannot be encoded");
    EXPECT_FALSE(fs::exists(dir / "b.png"));

    EXPECT_FALSE(
        files::write_png((dir / "none" / "c.png").string(), px.data(), 2, 2, files::PngColour::rgba, nullptr, &error));
    EXPECT_EQ(error, "No such file or directory");
    fs::remove_all(dir);
}

}  // namespace
