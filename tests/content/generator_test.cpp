// The generator itself: the same bytes on every run, and a bad pixel
// source stops it with the file and line at fault.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/lib/pcxdecode.h"

namespace {

namespace fs = std::filesystem;

// The status is what pclose returns, a wait status and not the plain exit code, so the tests only
// compare it with 0. It stays -1 when the command could not be started.
struct Outcome {
    int status;
    std::string output;  // stdout and stderr
};

// Runs the generator through the shell; the single quotes keep paths with spaces whole, and 2>&1
// brings error messages into the same pipe.
Outcome makecontent(const fs::path& source, const fs::path& data) {
    const std::string cmd = std::string("'") + MAKECONTENT + "' '" + source.string() + "' '" + data.string() + "' 2>&1";
    Outcome r{-1, {}};
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // A line longer than 511 characters arrives in pieces, which are appended in order.
    std::array<char, 512> buf;
    while (std::fgets(buf.data(), int(buf.size()), p)) r.output += buf.data();
    r.status = pclose(p);
    return r;
}

class Generator : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        char name[] = "/tmp/brumelt-content-XXXXXX";
        // mkdtemp writes the unique name over the X's, so name has to be a writable array.
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(Generator, WritesTheSameBytesOnEveryRun) {
    ASSERT_EQ(makecontent(CONTENT_SOURCE_DIR, dir / "a").status, 0);
    ASSERT_EQ(makecontent(CONTENT_SOURCE_DIR, dir / "b").status, 0);
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir / "a")) {
        if (!e.is_regular_file()) continue;
        ++files;
        const fs::path twin = dir / "b" / fs::relative(e.path(), dir / "a");
        EXPECT_TRUE(content::read_file(e.path().string()) == content::read_file(twin.string())) << twin;
    }
    // 62 pictures and 7 sound files.
    EXPECT_EQ(files, 69);
}

std::vector<std::string> lines_of(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> v;
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

struct Fault {
    const char* what;
    int line_offset;  // the line the message must name, from the sprite line of "gift"
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*spoil)(std::vector<std::string>& lines, std::size_t sprite_line);
    const char* says;
};

TEST_F(Generator, ABadPixelSourceFailsNamingFileAndLine) {
    const Fault faults[] = {
        {"unknown colour", 3, [](std::vector<std::string>& l, std::size_t s) { l[s + 3][1] = 'Z'; }, "unknown colour"},
        {"wrong size for its cut", 0,
         [](std::vector<std::string>& l, std::size_t s) {
             l[s] = "sprite gift 10 11";
             l.erase(l.begin() + long(s) + 12);
         },
         "its cut is 10x12"},
    };
    const std::vector<std::string> original = lines_of(fs::path(CONTENT_SOURCE_DIR) / "pix" / "level1.pix");
    std::size_t sprite_line = 0;
    while (sprite_line < original.size() && original[sprite_line].rfind("sprite gift ", 0) != 0) ++sprite_line;
    // Without the "gift" sprite the edits below would index past the end of the lines.
    ASSERT_LT(sprite_line, original.size());
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        const fs::path source = dir / "source";
        // Each fault starts from a fresh copy of the sources, so the previous one cannot cause the
        // failure.
        fs::remove_all(source);
        fs::create_directories(source);
        fs::copy(fs::path(CONTENT_SOURCE_DIR) / "pix", source / "pix");
        std::vector<std::string> lines = original;
        f.spoil(lines, sprite_line);
        std::ofstream out(source / "pix" / "level1.pix");
        for (const std::string& l : lines) out << l << '\n';
        // Closing flushes the file; the generator, a separate process, could otherwise read it
        // incomplete.
        out.close();
        const Outcome r = makecontent(source, dir / "data");
        EXPECT_NE(r.status, 0);
        const std::string where = "level1.pix:" + std::to_string(sprite_line + 1 + f.line_offset) + ":";
        EXPECT_NE(r.output.find(where), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(f.says), std::string::npos) << r.output;
    }
}

}  // namespace
