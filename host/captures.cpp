#include "captures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <sstream>

#include "files/files.h"
#include "pc/machine/machine.h"
#include "png.h"

namespace fs = std::filesystem;

namespace host {
namespace {

// user-dirs.dirs holds a line for each of eight folders.
constexpr std::size_t user_dirs_limit = 64 * 1024;

// XDG_PICTURES_DIR from the environment or from user-dirs.dirs, with $HOME
// put in; empty when the user has none (or it is the home folder itself).
fs::path pictures_dir(const fs::path& home) {
    std::string value;
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env) {
        value = env;
    } else {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        fs::path dirs = config && *config == '/' ? fs::path(config) : home / ".config";
        // the player's own file: a link is followed, but only a small regular file read
        std::istringstream in(files::read((dirs / "user-dirs.dirs").string(), user_dirs_limit, true).bytes);
        std::string line;
        while (std::getline(in, line)) {
            const std::string key = "XDG_PICTURES_DIR=";
            if (line.rfind(key, 0) != 0) continue;
            value = line.substr(key.size());
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
        }
    }
    // "$HOME/..." only: $HOMEBilder names no folder of the home
    if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
        if (home.empty()) return {};
        value = home.string() + value.substr(5);
    }
    if (value.empty() || value[0] != '/') return {};
    auto plain = [](const fs::path& f) {
        std::string t = f.lexically_normal().string();
        while (t.size() > 1 && t.back() == '/') t.pop_back();
        return fs::path(t);
    };
    fs::path p = plain(value);
    if (!home.empty() && p == plain(home)) return {};
    return p;
}

}  // namespace

std::string captures_dir(const std::string& chosen) {
    if (!chosen.empty()) return chosen;
    const char* h = std::getenv("HOME");
    fs::path home = h && *h ? fs::path(h) : fs::path();
    if (fs::path pictures = pictures_dir(home); !pictures.empty()) return (pictures / "Brumelt").string();
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return (fs::path(data) / "brumelt" / "captures").string();
    if (!home.empty()) return (home / ".local" / "share" / "brumelt" / "captures").string();
    return "captures";
}

void player_view(const std::vector<std::uint32_t>& rgb, int w, int h, bool aspect, std::vector<std::uint32_t>& out,
                 int& out_w, int& out_h) {
    int sx = 1, sy = 1;
    if (aspect) {
        // w*sx : h*sy = 4 : 3 in whole numbers
        int g = std::gcd(3 * w, 4 * h);
        // For 320 by 200, g is gcd(960, 800) = 160, giving sx = 5 and sy = 6. For 720 by 400, g is
        // 80 and the factors 20 and 27 lead to the fixed size below.
        sx = 4 * h / g, sy = 3 * w / g;
    }
    if (sx > 8 || sy > 8) {
        // no small whole factors: the nearest pixel of a 1280 by 960 picture
        out_w = 1280, out_h = 960;
        out.resize(std::size_t(out_w) * out_h);
        for (int y = 0; y < out_h; ++y)
            for (int x = 0; x < out_w; ++x)
                out[std::size_t(y) * out_w + x] = rgb[std::size_t(y * h / out_h) * w + x * w / out_w];
        return;
    }
    // Further whole enlargement while the width stays within 1280: 640 by 480 doubles to 1280 by
    // 960. A picture already wider gives 0 in the division, which max turns into 1.
    int k = std::max(1, 1280 / (w * sx));
    sx *= k, sy *= k;
    out_w = w * sx, out_h = h * sy;
    out.resize(std::size_t(out_w) * out_h);
    for (int y = 0; y < out_h; ++y) {
        // Integer division repeats each source row sy times, and each pixel sx times in the loop
        // below.
        const std::uint32_t* src = &rgb[std::size_t(y / sy) * w];
        std::uint32_t* dst = &out[std::size_t(y) * out_w];
        for (int x = 0; x < out_w; ++x) dst[x] = src[x / sx];
    }
}

std::string save_capture(const std::string& dir, const std::string& name, bool aspect) {
    std::error_code ec;
    fs::path folder = fs::absolute(dir, ec);
    if (ec) return "";
    fs::create_directories(folder, ec);
    int next = 1;
    const std::string prefix = name + "-";
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string file = entry.path().filename().string();
        if (file.rfind(prefix, 0) != 0 || entry.path().extension() != ".png") continue;
        std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - 4);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        next = std::max(next, std::atoi(digits.c_str()) + 1);
    }
    std::vector<std::uint32_t> rgb, view;
    int w, h, vw, vh;
    pc::displayed_rgb32(rgb, w, h);
    player_view(rgb, w, h, aspect, view, vw, vh);
    const std::string png = png_bytes(view, vw, vh);
    // written whole first, then given the first free number: another run
    // saving at the same moment takes the next one
    files::Output out((folder / (prefix + "new.png")).string());
    if (!out.write(png.data(), png.size())) return "";
    for (int tries = 0; tries < 1000; ++tries, ++next) {
        char number[16];
        std::snprintf(number, sizeof number, "%04d", next);
        const fs::path path = folder / (prefix + number + ".png");
        if (out.commit_new(path.string())) return path.string();
        if (!out.taken()) return "";
    }
    return "";
}

}  // namespace host
