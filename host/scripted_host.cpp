#include "scripted_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "pc/machine/cp437.h"
#include "pc/machine/machine.h"
#include "png.h"
#include "run.h"

namespace host {

namespace fs = std::filesystem;

namespace {

bool inside(const fs::path& folder, const fs::path& path) {
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return f == folder.end();
}

// A capture goes only where it may: inside its folder when it has one,
// through no link there, and over nothing but an earlier capture.
std::string write_capture(const ScriptEvent& e) {
    std::error_code ec;
    fs::path path = e.file;
    if (!e.folder.empty()) {
        const fs::path folder = fs::canonical(e.folder, ec);
        if (ec) return "its folder " + e.folder + " is not there";
        const fs::path parent = fs::weakly_canonical(folder / fs::path(e.file).parent_path(), ec);
        if (ec || !inside(folder, parent)) return "it would leave " + folder.string();
        path = parent / fs::path(e.file).filename();
    }
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (!e.folder.empty() && !inside(fs::canonical(e.folder, ec), fs::canonical(path.parent_path(), ec)))
        return "it would leave " + e.folder;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (e.folder.empty() ? 0 : O_NOFOLLOW), 0666);
    if (fd < 0) return std::strerror(errno);
    struct stat st;
    std::string head(capture_head_bytes, '\0');
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "not a plain file";
    }
    if (st.st_size > 0) {
        const ssize_t n = ::read(fd, head.data(), head.size());
        head.resize(n > 0 ? std::size_t(n) : 0);
        if (!is_capture(head)) {
            ::close(fd);
            return "a file that is not a capture is there";
        }
    }
    std::FILE* f = ::ftruncate(fd, 0) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        ::close(fd);
        return std::strerror(errno);
    }
    const bool written = save_screen_png(f);
    return std::fclose(f) == 0 && written ? "" : "write error";
}

}  // namespace

ScriptedHost::ScriptedHost(const MachineOptions& options) : options_(options) {
    if (!options.play.empty()) {
        std::error_code ec;
        if (fs::is_directory(options.play, ec)) throw ScriptError(options.play, 0, "a folder, not an input script");
        std::ifstream in(options.play, std::ios::binary);
        if (!in) throw ScriptError(options.play, 0, "cannot read the input script");
        Script script = parse_script(in, options.play);
        if (in.bad()) throw ScriptError(options.play, 0, "cannot read the input script");
        const std::string folder = !options.shots_dir.empty() ? options.shots_dir
                                   : fs::path(options.play).has_parent_path()
                                       ? fs::path(options.play).parent_path().string()
                                       : ".";
        for (ScriptEvent& e : script.events)
            if (e.kind == ScriptEvent::shot) e.folder = folder;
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
            if (std::string why = write_capture(e); !why.empty())
                std::fprintf(stderr, "machine: cannot write %s: %s\n", e.file.c_str(), why.c_str());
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
