/*
 * Merges a script's events and the command line's captures into one list ordered by frame, then
 * feeds it to the machine as frames pass. The constructor builds the list, start plays frame 0,
 * and each retrace plays what has come due; next_ is the first event still to play, so none is
 * played twice. A capture first gets its path settled, then replaces the file there. A capture
 * that fails is reported on stderr and the run goes on, while a script that cannot be read throws
 * from the constructor.
 */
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
#include <memory>

#include "pc/machine/cp437.h"
#include "pc/machine/machine.h"
#include "png.h"
#include "run.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// Compares whole path components, so /a/b holds /a/b/c but not /a/bc. Links and ".." are not
// resolved here: both paths must already be canonical.
bool inside(const fs::path& folder, const fs::path& path) {
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return f == folder.end();
}

// Where a capture goes: inside its folder when it has one, through no link
// leading out of it. Empty when it may not go anywhere, with the reason.
fs::path capture_path(const ScriptEvent& e, std::string& why) {
    if (e.folder.empty()) return e.file;
    std::error_code ec;
    const fs::path folder = fs::canonical(e.folder, ec);
    if (ec) return why = "its folder " + e.folder + " is not there", fs::path();
    const fs::path file(e.file);
    // weakly_canonical accepts a tail that does not exist yet, so the check comes before any
    // folder is made. An absolute parent replaces 'folder' in the join and then has to pass the
    // same check.
    fs::path parent = fs::weakly_canonical(folder / file.parent_path(), ec);
    if (!ec && inside(folder, parent)) fs::create_directories(parent, ec);
    // again once made, in case a link appeared meanwhile
    if (!ec) parent = fs::canonical(parent, ec);
    if (ec || !inside(folder, parent)) return why = "it would leave " + folder.string(), fs::path();
    // The last component is not resolved; replace_capture opens it with O_NOFOLLOW when the event
    // has a folder.
    return parent / file.filename();
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Writes the picture shown to 'path' when it is new or holds an earlier
// capture; the reason when it does not.
std::string replace_capture(const fs::path& path, bool follow_links) {
    if (path.has_parent_path() && follow_links) {
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
    }
    // No O_TRUNC: the old contents must survive until they have been recognised as a capture.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW), 0666);
    if (fd < 0) return std::strerror(errno);
    // Once fdopen succeeds the stream owns fd, so fd is closed by hand only when it fails.
    std::unique_ptr<std::FILE, FileCloser> f(::fdopen(fd, "r+b"));
    if (!f) {
        ::close(fd);
        return std::strerror(errno);
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return "not a plain file";
    std::string head(capture_head_bytes, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), f.get()));
    // An empty file passes, which includes the one open() has just created.
    if (st.st_size > 0 && !is_capture(head)) return "a file that is not a capture is there";
    // The truncation does not move the stream's position; without the rewind the picture would
    // start after the head just read.
    std::rewind(f.get());
    if (::ftruncate(fd, 0) != 0 || !save_screen_png(f.get())) return "write error";
    // release() keeps the deleter from closing twice; fclose flushes, so its failure is a write
    // error too.
    return std::fclose(f.release()) == 0 ? "" : "write error";
}

std::string write_capture(const ScriptEvent& e) {
    std::string why;
    const fs::path path = capture_path(e, why);
    return path.empty() ? why : replace_capture(path, e.folder.empty());
}

}  // namespace

// options_ is a reference: 'options' must outlive the host.
ScriptedHost::ScriptedHost(const MachineOptions& options) : options_(options) {
    if (!options.play.empty()) {
        std::error_code ec;
        if (fs::is_directory(options.play, ec)) throw ScriptError(options.play, 0, "a folder, not an input script");
        std::ifstream in(options.play, std::ios::binary);
        if (!in)
            throw ScriptError(options.play, 0,
                              std::string("cannot read the input script (") + std::strerror(errno) + ")");
        Script script = parse_script(in, options.play);
        // A read error can look like the end of the input to the parser, so it is told apart
        // afterwards.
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
    // Stable, so within a frame the script's events keep their order and the command line's
    // captures follow them.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
}

void ScriptedHost::start(long calendar) {
    pc::set_calendar_start(calendar);
    apply(0);
}

void ScriptedHost::apply(std::uint64_t frame) {
    // "<=" also catches up on events of frames that were skipped.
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
    // Tested after apply, so a capture due at the stopping frame is still written.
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
