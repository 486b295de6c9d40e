// Input scripts: what the mouse and keyboard do, frame by frame, in a text
// format people can write and the window host can record (README.md has the
// format). Events of frame N reach the machine at the retrace that starts
// frame N.
#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "keys.h"

namespace host {

struct ScriptEvent {
    enum Kind { mouse, key, shot } kind = mouse;
    std::uint64_t frame = 0;
    int x = 0, y = 0, buttons = 0;  // mouse, driver units; bit 0 left, 1 right, 2 middle
    KeyCode code{0, 0};             // key
    std::string file;               // shot
    std::string folder;             // shot: the folder it stays inside; empty for one named on the command line
};

struct ScriptError : std::runtime_error {
    ScriptError(const std::string& where, int line, const std::string& what)
        : std::runtime_error(where + (line ? ":" + std::to_string(line) : "") + ": " + what) {}
};

struct Script {
    std::optional<long> calendar;     // "calendar SECONDS": time() at start
    std::vector<ScriptEvent> events;  // in frame order; within a frame, as written
};

// The bounds of a script, checked as it is read: a moment at most
// max_script_seconds of virtual time (or as many frames), lines of at most
// max_line_bytes, at most max_events events, mouse positions that fit a
// 16-bit register, a calendar a DOS time() can hold.
constexpr double max_script_seconds = 1e6;
constexpr std::size_t max_line_bytes = 4096;
constexpr std::size_t max_events = 1000000;
constexpr long max_calendar = 0x7FFFFFFF;
std::uint64_t max_frame();

Script parse_script(std::istream& in, const std::string& name);
std::string format_event(const ScriptEvent& e);
// The first frame that starts at or after 'ns'.
std::uint64_t frame_at(std::uint64_t ns);

}  // namespace host
