#include "scripted_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "pc/machine/cp437.h"
#include "pc/machine/machine.h"
#include "png.h"
#include "run.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// A folder open for as long as a capture is written into it.
struct Folder {
    int fd = -1;
    ~Folder() {
        if (fd >= 0) ::close(fd);
    }
    // Its entry 'name', reached through the open folder whatever happens
    // to the path it was found by.
    std::string entry(const fs::path& name) const {
        return "/proc/self/fd/" + std::to_string(fd) + "/" + name.string();
    }
};

// The folder of a capture inside its script's folder, opened one component
// at a time, each made when missing and none a link: the capture cannot be
// led out of the folder, even by a link that appears while it is written.
// False with the reason when it may not go there.
bool open_capture_folder(const ScriptEvent& e, Folder& folder, std::string& why) {
    std::error_code ec;
    const fs::path top = fs::canonical(e.folder, ec);
    if (ec) return why = "its folder " + e.folder + " is not there", false;
    folder.fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd < 0) return why = "its folder " + e.folder + " is not there", false;
    for (const fs::path& part : fs::path(e.file).parent_path()) {
        ::mkdirat(folder.fd, part.c_str(), 0777);
        const int next = ::openat(folder.fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return why = "it would leave " + top.string(), false;
        ::close(folder.fd);
        folder.fd = next;
    }
    return true;
}

// Writes the picture shown to 'path' when it is new or holds an earlier
// capture; the reason when it does not.
std::string replace_capture(const fs::path& path, bool make_folder) {
    if (path.has_parent_path() && make_folder) {
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
    }
    const files::Read there = files::read_start(path, capture_head_bytes, false);
    if (there.status == files::Read::refused || there.status == files::Read::failed) return there.error;
    if (there.status == files::Read::ok && !there.bytes.empty() && !is_capture(there.bytes))
        return "a file that is not a capture is there";
    std::string error;
    save_screen_png(path, &error);
    return error;
}

std::string write_capture(const ScriptEvent& e) {
    if (e.folder.empty()) return replace_capture(e.file, true);
    Folder folder;
    std::string why;
    if (!open_capture_folder(e, folder, why)) return why;
    return replace_capture(folder.entry(fs::path(e.file).filename()), false);
}

}  // namespace

ScriptedHost::ScriptedHost(const MachineOptions& options) : options_(options) {
    if (!options.play.empty()) {
        // a FIFO would wait for a writer before the clock starts
        const files::Read file = files::read(options.play, script_limit, true);
        if (file.status == files::Read::refused && file.error == "a folder")
            throw ScriptError(options.play, 0, "a folder, not an input script");
        if (file.status != files::Read::ok)
            throw ScriptError(options.play, 0, "cannot read the input script (" + file.error + ")");
        std::istringstream in(file.bytes);
        Script script = parse_script(in, options.play);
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
    if (!options.record.empty()) {
        record_ = std::make_unique<files::Output>(options.record);
        if (record_->failed()) throw OutputError("cannot write " + options.record + ": " + record_->error());
    }
}

void ScriptedHost::record_line(const std::string& line) {
    if (!record_ || record_->failed()) return;
    const std::string text = line + '\n';
    if (!record_->write(text.data(), text.size())) output_failed(options_.record, record_->error());
}

void ScriptedHost::output_failed(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "machine: cannot write %s: %s\n", file.c_str(), why.c_str());
    output_failed_ = true;
}

bool ScriptedHost::finish_outputs() {
    if (record_ && !record_->failed() && !record_->commit()) output_failed(options_.record, record_->error());
    record_.reset();
    return !output_failed_;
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
            if (std::string why = write_capture(e); !why.empty()) output_failed(e.file, why);
            break;
        }
    }
}

void ScriptedHost::retrace(std::uint64_t frame) {
    apply(frame);
    if (output_failed_) {
        std::fflush(stdout);
        throw pc::ProgramExit{exit_output_failed};
    }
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
