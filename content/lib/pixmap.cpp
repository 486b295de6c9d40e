/*
 * Parses text pixel maps into a sheet of palette-index arrays, looks them up by name and draws
 * them. The parser has two states: while rows_left is above zero each line is a row of the current
 * map, otherwise it is a directive, a comment or blank. Rows are translated as they are read, so a
 * colour must be defined above the rows using it.
 */
#include "pixmap.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace content {

namespace {
[[noreturn]] void fail(const std::string& file, int line, const std::string& why) {
    throw std::runtime_error(file + ":" + std::to_string(line) + ": " + why);
}
}  // namespace

PixSheet parse_pix(const std::string& text, const std::string& file) {
    PixSheet sheet;
    std::map<char, uint8_t> legend{{'.', 0}};
    std::istringstream in(text);
    std::string ln;
    int line = 0;
    // Points into the sheet; std::map keeps its elements in place when more sprites are added.
    PixMap* cur = nullptr;
    int rows_left = 0, start_line = 0;
    std::string cur_name;
    while (std::getline(in, ln)) {
        ++line;
        // getline leaves the CR of a CR LF line end, which would make a row one character too
        // long.
        if (!ln.empty() && ln.back() == '\r') ln.pop_back();
        // Comes before the skipping of comments and blank lines: inside a sprite '#' can be a
        // colour character, and a blank line is a row of the wrong length.
        if (rows_left > 0) {
            if (int(ln.size()) != cur->w)
                fail(file, line,
                     "row of " + std::to_string(ln.size()) + " characters in '" + cur_name + "', expected " +
                         std::to_string(cur->w));
            for (char ch : ln) {
                auto it = legend.find(ch);
                if (it == legend.end()) fail(file, line, std::string("unknown colour '") + ch + "'");
                cur->px.push_back(it->second);
            }
            --rows_left;
            continue;
        }
        if (ln.empty() || ln[0] == '#') continue;
        std::istringstream words(ln);
        std::string cmd;
        words >> cmd;
        if (cmd == "colour") {
            std::string ch;
            int idx = -1;
            if (!(words >> ch >> idx) || ch.size() != 1 || idx < 0 || idx > 255)
                fail(file, line, "expected: colour <char> <0-255>");
            // A character may be defined again, even '.'; rows already read keep their old index.
            legend[ch[0]] = uint8_t(idx);
        } else if (cmd == "sprite") {
            std::string name;
            int w = 0, h = 0;
            if (!(words >> name >> w >> h) || w <= 0 || h <= 0 || w > 320 || h > 200)
                fail(file, line, "expected: sprite <name> <width 1-320> <height 1-200>");
            if (sheet.count(name)) fail(file, line, "sprite '" + name + "' defined twice");
            cur = &sheet[name];
            cur->w = w;
            cur->h = h;
            cur->where = file + ":" + std::to_string(line);
            cur_name = name;
            rows_left = h;
            start_line = line;
        } else {
            fail(file, line, "unknown directive '" + cmd + "'");
        }
    }
    // The text ended inside a sprite, so the error points at its sprite line.
    if (rows_left > 0)
        fail(file, start_line,
             "sprite '" + cur_name + "' has " + std::to_string(cur->h - rows_left) + " rows, expected " +
                 std::to_string(cur->h));
    return sheet;
}

PixSheet load_pix(const std::string& path) {
    std::ifstream f(path);
    if (!f) throw std::runtime_error(path + ": cannot open");
    std::stringstream ss;
    ss << f.rdbuf();
    return parse_pix(ss.str(), path);
}

// The reference points into the sheet, which must outlive it.
const PixMap& pix(const PixSheet& sheet, const std::string& name) {
    auto it = sheet.find(name);
    if (it == sheet.end()) throw std::runtime_error("pixel map '" + name + "' is missing");
    return it->second;
}

void draw_pix(Image& img, const PixMap& m, int x, int y, bool flip) {
    for (int j = 0; j < m.h; ++j)
        for (int i = 0; i < m.w; ++i) {
            // Flipped, a map 4 wide reads column 3 for i = 0 and column 0 for i = 3.
            uint8_t v = m.px[j * m.w + (flip ? m.w - 1 - i : i)];
            if (v) img.set(x + i, y + j, v);
        }
}

}  // namespace content
