#include "web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "host/script.h"
#include "pc/machine/cp437.h"
#include "pc/machine/machine.h"
#include "pc/machine/prompt.h"

namespace host {
namespace {

WebHost* the_host = nullptr;  // the page's event handlers reach the host here

// Waits for the page's next animation frame; while the page is hidden it
// waits for it to show again, so the clock stands still behind it.
// clang-format off
EM_ASYNC_JS(void, wait_for_page, (), {
    await new Promise(resolve => {
        const next = () => {
            if (document.hidden)
                document.addEventListener('visibilitychange', next, {once: true});
            else
                requestAnimationFrame(() => document.hidden ? next() : resolve());
        };
        next();
    });
});

EM_JS(void, page_draw, (const std::uint8_t* rgba, int w, int h, double frame), {
    Module.brumelt.draw(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h, frame);
});

EM_JS(void, page_print, (const char* utf8), { Module.brumelt.print(UTF8ToString(utf8)); });

EM_JS(void, page_title, (const char* utf8), { document.title = UTF8ToString(utf8); });

EM_JS(bool, page_audio_open, (int rate, int block), { return Module.brumelt.audioOpen(rate, block); });

EM_JS(void, page_audio_close, (), { Module.brumelt.audioClose(); });

EM_JS(void, page_prompt, (unsigned takes, const char* keys), { Module.brumelt.prompt(takes, UTF8ToString(keys)); });
// clang-format on

// Real time goes on while the machine cannot keep up; past this it does not
// race to catch up (a hidden page, a slow stretch).
constexpr double behind_limit_ms = 100;
// A machine that is behind still lets the page draw and hand in its events.
constexpr double longest_without_yield_ms = 20;

}  // namespace

WebHost::WebHost(const MachineOptions& options, const std::string& program_name) : name_(program_name) {
    the_host = this;
    if (!options.record.empty()) {
        record_.open(options.record);
        if (!record_) std::fprintf(stderr, "machine: cannot write %s\n", options.record.c_str());
    }
}

void WebHost::start(long calendar) {
    pc::set_calendar_start(calendar);
    if (record_.is_open())
        record_line("# input of " + name_ + ", frame by frame\ncalendar " + std::to_string(calendar));
    started_ms_ = yielded_ms_ = emscripten_get_now();
}

void WebHost::set_title(const std::string& title) { page_title(title.c_str()); }

void WebHost::record_line(const std::string& line) {
    record_ << line << '\n';
    record_.flush();  // the page may read it at any moment
}

// The pointer maps onto the driver's whole range, whatever the range is.
void WebHost::feed(std::uint64_t frame) {
    for (const Input& in : queued_) {
        ScriptEvent e;
        e.frame = frame;
        if (in.is_key) {
            pc::key_push(in.code.ascii, in.code.scan);
            e.kind = ScriptEvent::key;
            e.code = in.code;
        } else {
            int x_min, x_max, y_min, y_max;
            pc::mouse_range(x_min, x_max, y_min, y_max);
            int x = std::min(x_max, x_min + int(std::clamp(in.fx, 0.0, 1.0) * (x_max - x_min + 1)));
            int y = std::min(y_max, y_min + int(std::clamp(in.fy, 0.0, 1.0) * (y_max - y_min + 1)));
            pc::mouse_set(x, y, in.buttons);
            if (x == recorded_.x && y == recorded_.y && in.buttons == recorded_.buttons) continue;
            recorded_ = {x, y, in.buttons};
            e.kind = ScriptEvent::mouse;
            e.x = x, e.y = y, e.buttons = in.buttons;
        }
        if (record_.is_open()) record_line(format_event(e));
    }
    queued_.clear();
}

void WebHost::present(std::uint64_t frame) {
    int w, h;
    pc::displayed_rgb32(rgb_, w, h);
    // a still picture is not drawn again: an idle program costs no drawing
    if (rgb_ == rgb_shown_) return;
    rgb_shown_.swap(rgb_);
    rgba_.resize(rgb_shown_.size() * 4);
    for (std::size_t i = 0; i < rgb_shown_.size(); ++i) {
        std::uint32_t c = rgb_shown_[i];
        rgba_[4 * i] = std::uint8_t(c >> 16);
        rgba_[4 * i + 1] = std::uint8_t(c >> 8);
        rgba_[4 * i + 2] = std::uint8_t(c);
        rgba_[4 * i + 3] = 255;
    }
    page_draw(rgba_.data(), w, h, double(frame));
}

// The keys on screen follow what the program says it waits for.
void WebHost::show_prompt() {
    const pc::Prompt& now = pc::prompt_now();
    if (now.changes == prompt_shown_) return;
    prompt_shown_ = now.changes;
    page_prompt(now.takes, now.keys.c_str());
}

void WebHost::retrace(std::uint64_t frame) {
    feed(frame);
    show_prompt();
    double due = started_ms_ + double(pc::now_ns()) / 1e6;
    double now = emscripten_get_now();
    if (due > now || now - yielded_ms_ > longest_without_yield_ms) {
        present(frame);
        wait_for_page();  // the page draws; its events come in for the next frame
        yielded_ms_ = now = emscripten_get_now();
    }
    if (now - due > behind_limit_ms) started_ms_ += now - due;
}

void WebHost::console_out(std::string_view bytes) { page_print(pc::cp437_to_utf8(bytes).c_str()); }

bool WebHost::audio_open(int rate, int block, const pc::AudioPull& pull) {
    pull_ = pull;
    if (page_audio_open(rate, block)) return true;
    std::fprintf(stderr, "machine: no sound device (the page has no audio)\n");
    pull_ = nullptr;
    return false;
}

void WebHost::audio_close() {
    page_audio_close();
    pull_ = nullptr;
}

void WebHost::pull_audio(std::int8_t* out, int samples) {
    if (pull_) {
        pull_(out, samples);
    } else {
        std::fill(out, out + samples, std::int8_t(0));
    }
}

}  // namespace host

// What the page's script calls.
extern "C" {

EMSCRIPTEN_KEEPALIVE void web_pointer(double fx, double fy, int buttons) {
    if (host::the_host) host::the_host->queue({false, fx, fy, buttons & 7, {}});
}

// A key press: its KeyboardEvent.code, and the character it typed (empty
// for none). True when the machine took it.
EMSCRIPTEN_KEEPALIVE bool web_key(const char* code, const char* typed) {
    auto pc_key = host::key_for_dom_code(code);
    if (!pc_key && typed[0]) pc_key = host::key_for_utf8(typed);
    if (!pc_key || !host::the_host) return false;
    host::the_host->queue({true, 0, 0, 0, *pc_key});
    return true;
}

// The frame the machine is in: the page's test reads it.
EMSCRIPTEN_KEEPALIVE double web_frame() { return double(pc::frame_count()); }

EMSCRIPTEN_KEEPALIVE void web_audio_pull(std::int8_t* out, int samples) {
    if (host::the_host) host::the_host->pull_audio(out, samples);
}
}
