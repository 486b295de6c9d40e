// The input-script reader on any text: it reads a script or names the line
// it cannot read, and a script written back out reads back the same.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "host/script.h"

namespace {

// Coordinates and buttons count only for mouse events and the code only for key events, so a
// difference in a field the kind does not use is no mismatch.
bool same(const host::ScriptEvent& a, const host::ScriptEvent& b) {
    return a.kind == b.kind && a.frame == b.frame && a.file == b.file &&
           (a.kind != host::ScriptEvent::mouse || (a.x == b.x && a.y == b.y && a.buttons == b.buttons)) &&
           (a.kind != host::ScriptEvent::key || a.code == b.code);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::Script script;
    try {
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        script = host::parse_script(in, "fuzz.script");
    } catch (const host::ScriptError&) {
        // Refusing the input is a valid outcome; only accepted scripts go on to the round trip.
        return 0;
    }
    // The calendar is optional and gets a line only when set, so its absence must survive the
    // round trip too.
    std::string text = script.calendar ? "calendar " + std::to_string(*script.calendar) + "\n" : "";
    for (const auto& e : script.events) text += host::format_event(e) + "\n";
    std::istringstream again_in(text);
    host::Script again;
    try {
        again = host::parse_script(again_in, "written.script");
    } catch (const host::ScriptError& e) {
        // Here a refusal is a failure, since the text came from format_event and not from the
        // input.
        std::fprintf(stderr, "a written script does not read back: %s\n%s", e.what(), text.c_str());
        std::abort();
    }
    // Equal sizes are required first, which keeps the index into the second list in range; the
    // loop stops at the first difference.
    bool ok = again.calendar == script.calendar && again.events.size() == script.events.size();
    for (std::size_t i = 0; ok && i < script.events.size(); ++i) ok = same(script.events[i], again.events[i]);
    if (!ok) {
        std::fprintf(stderr, "a written script reads back otherwise:\n%s", text.c_str());
        std::abort();
    }
    return 0;
}
