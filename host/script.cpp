#include "script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

#include "numbers.h"
#include "pc/machine/machine.h"

namespace host {
namespace {

// "120" frame 120, "+35" 35 frames after the previous line, "2.5s" and
// "750ms" the first frame at or after that virtual time.
bool parse_when(const std::string& word, std::uint64_t previous, std::uint64_t& frame) {
    auto ends_with = [&](const char* s) {
        std::string_view w = word, e = s;
        return w.size() > e.size() && w.substr(w.size() - e.size()) == e;
    };
    if (word.size() > 1 && word[0] == '+') {
        std::uint64_t n;
        if (!parse_number(word.substr(1), n) || n > max_frame() - previous) return false;
        frame = previous + n;
        return true;
    }
    double scale = ends_with("ms") ? 1e6 : ends_with("s") ? 1e9 : 0;
    if (scale == 0) return parse_number(word, frame) && frame <= max_frame();
    double t;
    if (!parse_number(word.substr(0, word.size() - (scale == 1e6 ? 2 : 1)), t)) return false;
    // NaN fails both comparisons.
    if (!(t >= 0 && t * scale <= max_script_seconds * 1e9)) return false;
    frame = frame_at(std::uint64_t(std::llround(t * scale)));
    return true;
}

// One line without its end, or false at the end of the input. A line longer
// than max_line_bytes is an error: a file without line ends (/dev/zero) must
// not fill the memory.
bool read_line(std::istream& in, std::string& line, const std::function<void(const std::string&)>& fail) {
    line.clear();
    // The true keeps the sentry from skipping white space, which would swallow empty lines and
    // upset the line numbers.
    std::istream::sentry ok(in, true);
    if (!ok) return false;
    std::streambuf* buf = in.rdbuf();
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a line end still counts; the next call then fails at the sentry.
            return !line.empty();
        }
        if (c == '\n') return true;
        // Tested after the line end, so a line of exactly max_line_bytes passes.
        if (line.size() == max_line_bytes) fail("line longer than " + std::to_string(max_line_bytes) + " bytes");
        line += char(c);
    }
}

// Letters may come in any order and repeat: "LM" gives 1 + 4 = 5. "-" means no button, and an
// empty word is refused.
bool parse_buttons(const std::string& word, int& buttons) {
    buttons = 0;
    if (word == "-") return true;
    for (char c : word) {
        switch (c) {
        case 'L': buttons |= 1; break;
        case 'R': buttons |= 2; break;
        case 'M': buttons |= 4; break;
        default: return false;
        }
    }
    return !word.empty();
}

// A byte in decimal or, with 0x, in hexadecimal.
bool parse_byte(const std::string& text, byte& value) {
    // "0x1F" gives 31; "256", "-1" and a bare "0x" are refused.
    bool hex = text.rfind("0x", 0) == 0;
    std::string digits = hex ? text.substr(2) : text;
    unsigned n;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n, hex ? 16 : 10);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() || n > 0xFF) return false;
    value = byte(n);
    return true;
}

// A key name, or ASCII:SCAN for any code.
std::optional<KeyCode> parse_key(const std::string& word) {
    // Names go first, so a character that is itself a colon can be found as a key. The "0xAA:0xSS"
    // form that key_name writes is read back below.
    if (auto k = key_by_name(word)) return k;
    std::size_t colon = word.find(':');
    KeyCode code{};
    if (colon == std::string::npos || !parse_byte(word.substr(0, colon), code.ascii) ||
        !parse_byte(word.substr(colon + 1), code.scan))
        return std::nullopt;
    return code;
}

}  // namespace

std::uint64_t max_frame() {
    static const std::uint64_t frames = frame_at(std::uint64_t(max_script_seconds * 1e9));
    return frames;
}

// Rounds up twice, first to a whole dot and then to a whole frame, so the frame never starts
// before ns. Exactly dots_per_frame dots give frame 1, one dot more gives frame 2.
std::uint64_t frame_at(std::uint64_t ns) {
    std::uint64_t dots = pc::ns_to_dots(ns);
    if (pc::dots_to_ns(dots) < ns) ++dots;
    return (dots + pc::dots_per_frame - 1) / pc::dots_per_frame;
}

Script parse_script(std::istream& in, const std::string& name) {
    Script script;
    std::vector<ScriptEvent>& events = script.events;
    std::uint64_t previous = 0;
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) { throw ScriptError(name, number, what); };
    // The number goes up before the read, so that a line too long is reported under its own
    // number. Blank and comment lines count as well.
    while (++number, read_line(in, line, fail)) {
        std::istringstream words(line);
        std::string when, what;
        if (!(words >> when) || when[0] == '#') continue;
        if (when == "calendar") {
            long seconds = 0;
            std::string value, extra;
            if (!events.empty() || script.calendar) fail("calendar comes once, before the events");
            if (!(words >> value) || !parse_number(value, seconds) || (words >> extra)) fail("calendar SECONDS");
            if (seconds < 0 || seconds > max_calendar)
                fail("calendar: 0 to " + std::to_string(max_calendar) + " seconds");
            script.calendar = seconds;
            continue;
        }
        ScriptEvent e;
        if (!parse_when(when, previous, e.frame))
            fail("not a frame or time up to " + std::to_string(std::uint64_t(max_script_seconds)) + " s: '" + when +
                 "'");
        if (!(words >> what)) fail("an event must follow the frame");
        std::vector<std::string> args;
        for (std::string a; words >> a;) args.push_back(a);
        if (what == "mouse") {
            e.kind = ScriptEvent::mouse;
            if (args.size() < 2 || args.size() > 3 || !parse_number(args[0], e.x) || !parse_number(args[1], e.y))
                fail("mouse X Y [BUTTONS]");
            if (e.x < -32768 || e.x > 32767 || e.y < -32768 || e.y > 32767) fail("mouse X Y: -32768 to 32767");
            if (args.size() == 3 && !parse_buttons(args[2], e.buttons)) fail("buttons are L, R, M or -");
            events.push_back(e);
        } else if (what == "key") {
            e.kind = ScriptEvent::key;
            if (args.size() != 1) fail("key NAME");
            auto k = parse_key(args[0]);
            if (!k) fail("unknown key '" + args[0] + "'");
            e.code = *k;
            events.push_back(e);
        } else if (what == "text") {
            // Skips "text" and the one separator after it; further spaces are typed. The search
            // cannot hit the first word, which has already parsed as a frame or time.
            std::size_t at = line.find("text") + 5;
            std::string text = at < line.size() ? line.substr(at) : "";
            if (text.empty()) fail("text needs characters");
            for (char c : text) {
                auto k = key_for_char(c);
                if (!k) fail(std::string("no key types '") + c + "'");
                e.kind = ScriptEvent::key;
                e.code = *k;
                // The characters all share the line's frame; their order in the list is the typing
                // order.
                events.push_back(e);
            }
        } else if (what == "shot") {
            e.kind = ScriptEvent::shot;
            if (args.size() != 1) fail("shot FILE");
            const std::filesystem::path file(args[0]);
            // Compares whole path components: "x/../y.png" is refused, "a..b.png" is not.
            if (file.is_absolute() || std::find(file.begin(), file.end(), "..") != file.end())
                fail("shot FILE: a name inside the capture folder, without ..");
            e.file = args[0];
            events.push_back(e);
        } else {
            fail("unknown event '" + what + "' (mouse, key, text, shot)");
        }
        // Checked once per line, so a text line may overshoot before it fails, by no more than its
        // own length.
        if (events.size() > max_events) fail("more than " + std::to_string(max_events) + " events");
        // "+N" counts from the event line above it in the file, even if that line has a later
        // frame than others.
        previous = e.frame;
    }
    // Lines may come out of order. The sort must be stable so that events of one frame, such as
    // the keys of a text line, keep their order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

// Gives one line without a line end, with an absolute frame: "120 mouse 10 20 LM" for buttons 5.
// Typed text comes out as key lines.
std::string format_event(const ScriptEvent& e) {
    std::string out = std::to_string(e.frame);
    switch (e.kind) {
    case ScriptEvent::mouse: {
        std::string b;
        if (e.buttons & 1) b += 'L';
        if (e.buttons & 2) b += 'R';
        if (e.buttons & 4) b += 'M';
        return out + " mouse " + std::to_string(e.x) + " " + std::to_string(e.y) + " " + (b.empty() ? "-" : b);
    }
    case ScriptEvent::key: return out + " key " + key_name(e.code);
    case ScriptEvent::shot: return out + " shot " + e.file;
    }
    return out;
}

}  // namespace host
