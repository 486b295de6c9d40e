#include "scripted_host.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "pc/machine/cp437.h"
#include "pc/machine/machine.h"
#include "png.h"
#include "run.h"

namespace host {

ScriptedHost::ScriptedHost(const MachineOptions& options) : options_(options) {
    if (!options.play.empty()) {
        std::ifstream in(options.play);
        if (!in)
            throw ScriptError(options.play, 0,
                              std::string("cannot read the input script (") + std::strerror(errno) + ")");
        Script script = parse_script(in, options.play);
        events_ = std::move(script.events);
        calendar_ = script.calendar;
    }
    for (const auto& [frame, file] : options.shots) {
        ScriptEvent shot;
        shot.kind = ScriptEvent::shot;
        shot.frame = frame;
        shot.file = file;
        events_.push_back(shot);
    }
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
}

void ScriptedHost::start(long calendar) {
    pc::set_calendar_start(calendar);
    apply(0);
}

void ScriptedHost::apply(std::uint64_t frame) {
    for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
        const ScriptEvent& e = events_[next_];
        switch (e.kind) {
        case ScriptEvent::mouse: pc::mouse_set(e.x, e.y, e.buttons); break;
        case ScriptEvent::key: pc::key_push(e.code.ascii, e.code.scan); break;
        case ScriptEvent::shot:
            if (!save_screen_png(e.file)) std::fprintf(stderr, "machine: cannot write %s\n", e.file.c_str());
            break;
        }
    }
}

void ScriptedHost::retrace(std::uint64_t frame) {
    apply(frame);
    if (options_.seconds && double(pc::now_ns()) >= *options_.seconds * 1e9) {
        std::fflush(stdout);
        std::fprintf(stderr, "machine: stopped after %g virtual seconds\n", *options_.seconds);
        throw pc::ProgramExit{exit_time_limit};
    }
}

void ScriptedHost::console_out(std::string_view bytes) {
    std::string text = pc::cp437_to_utf8(bytes);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace host
