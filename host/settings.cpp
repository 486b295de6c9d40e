#include "settings.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "files/files.h"

namespace host {
namespace {

std::optional<bool> yes_no(const std::string& v) {
    if (v == "yes") return true;
    if (v == "no") return false;
    return std::nullopt;
}

std::optional<int> whole(const std::string& v) {
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The number must fill the whole string: 640 passes, 640px stops at the p and is refused, as
    // is a value too big for int.
    if (ec != std::errc() || end != v.data() + v.size() || v.empty()) return std::nullopt;
    return n;
}

std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The size of the smallest and largest windows worth keeping.
constexpr int min_side = 64, max_side = 16384;

// $<variable>, else $HOME/<under_home>; empty when neither is set.
std::filesystem::path xdg_folder(const char* variable, const char* under_home) {
    const char* set = std::getenv(variable);
    // the XDG rules: a relative path is to be ignored
    if (set && *set == '/') return set;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / under_home;
    return {};
}

}  // namespace

std::string settings_path() {
    std::filesystem::path base = xdg_folder("XDG_CONFIG_HOME", ".config");
    return base.empty() ? "" : (base / "brumelt" / "settings.conf").string();
}

std::string scores_folder() {
    std::filesystem::path base = xdg_folder("XDG_DATA_HOME", ".local/share");
    return base.empty() ? "" : (base / "brumelt").string();
}

Settings parse_settings(const std::string& text, int& damaged_line) {
    Settings s;
    damaged_line = 0;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        std::size_t eq = line.find('=');
        std::string key = eq == std::string::npos ? line : trim(line.substr(0, eq));
        std::string value = eq == std::string::npos ? "" : trim(line.substr(eq + 1));
        bool ok = false;
        if (key == "window") {
            std::size_t x = value.find('x');
            auto w = whole(value.substr(0, x)), h = x == std::string::npos ? std::nullopt : whole(value.substr(x + 1));
            ok = w && h && *w >= min_side && *h >= min_side && *w <= max_side && *h <= max_side;
            if (ok) s.window_w = w, s.window_h = h;
        } else if (key == "fullscreen" || key == "aspect" || key == "sound" || key == "scores") {
            auto b = yes_no(value);
            ok = b.has_value();
            (key == "fullscreen" ? s.fullscreen : key == "aspect" ? s.aspect : key == "sound" ? s.sound : s.scores) = b;
        }
        if (!ok) {
            damaged_line = number;
            return Settings{};
        }
    }
    return s;
}

std::optional<Settings> read_settings(const std::string& path) {
    files::Read file = files::read(path, settings_limit, false);
    if (file.status == files::Read::missing) return Settings{};
    if (file.status != files::Read::ok) {
        std::fprintf(stderr, "machine: cannot read the settings file %s (%s); it is left as it is\n", path.c_str(),
                     file.error.c_str());
        return std::nullopt;
    }
    int damaged = 0;
    Settings s = parse_settings(file.bytes, damaged);
    if (damaged)
        std::fprintf(stderr, "machine: ignoring the damaged settings file %s (line %d)\n", path.c_str(), damaged);
    return s;
}

std::string settings_text(const Settings& s) {
    std::ostringstream out;
    out << "# The window's settings, kept by Brumelt when they change; a command-line\n"
           "# option (--scale, --fullscreen/--windowed, --aspect/--no-aspect,\n"
           "# --sound/--nosound, --scores/--no-scores) wins over them.\n";
    if (s.window_w && s.window_h) out << "window = " << *s.window_w << 'x' << *s.window_h << '\n';
    auto line = [&](const char* key, const std::optional<bool>& b) {
        if (b) out << key << " = " << (*b ? "yes" : "no") << '\n';
    };
    line("fullscreen", s.fullscreen);
    line("aspect", s.aspect);
    line("sound", s.sound);
    line("scores", s.scores);
    return out.str();
}

bool write_settings(const std::string& path, const Settings& s, std::string* error) {
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    const std::string text = settings_text(s);
    return files::write_whole(path, text.data(), text.size(), error);
}

void apply_settings(MachineOptions& o, const Settings& s, const std::string& path) {
    o.settings_file = path;
    if (!o.given.fullscreen && s.fullscreen) o.fullscreen = *s.fullscreen;
    if (!o.given.aspect && s.aspect) o.aspect = *s.aspect;
    if (!o.given.sound && s.sound) o.sound = *s.sound;
    if (!o.given.scores && s.scores) o.scores = *s.scores;
    if (!o.given.scale && s.window_w && s.window_h) o.window_w = *s.window_w, o.window_h = *s.window_h;
}

Settings settings_of(const MachineOptions& o) {
    Settings s;
    s.window_w = o.window_w ? o.window_w : 320 * o.scale;
    s.window_h = o.window_h ? o.window_h : (o.aspect ? 240 : 200) * o.scale;
    s.fullscreen = o.fullscreen;
    s.aspect = o.aspect;
    s.sound = o.sound;
    s.scores = o.scores;
    return s;
}

}  // namespace host
