#include "window_host.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "../captures.h"
#include "../keys.h"
#include "../png.h"
#include "gamepad.h"
#include "icon.h"
#include "pc/dos.h"
#include "pc/machine/cp437.h"
#include "pc/machine/machine.h"
#include "presenter.h"
#include "sdl_keys.h"
#include "upsample.h"
#include "x11_display.h"

namespace host {

using Clock = std::chrono::steady_clock;

namespace {

void alsa_said(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA prints a page of its own; our one line says it.
// The library stays loaded, so SDL's later load of it keeps the handler.
void quiet_alsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<int (*)(decltype(&alsa_said))>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(alsa_said);
}

}  // namespace

struct WindowHost::Impl {
    const MachineOptions& options;
    std::string name;
    SDL_Window* window = nullptr;
    std::unique_ptr<Presenter> presenter;  // null: no display

    SDL_AudioDeviceID audio = 0;
    pc::AudioPull pull;
    std::vector<std::int8_t> pulled;  // one device period at the machine's rate
    std::int8_t last_pulled = 0;

    Clock::time_point started = Clock::now();
    bool quit = false;
    int pointer_x = 0, pointer_y = 0, buttons = 0;  // the host pointer, window points
    int shots = 0;
    std::function<void(const std::string&)> record;  // a line of the --record script; empty: none
    struct {
        int x = -1, y = -1, buttons = -1;
    } recorded;

    // ---- the window as the player handles it (window_host.cpp's second half) ----
    std::string title;
    bool gone = false;  // destroyed under the program: nothing more is drawn
    bool fullscreen = false;
    bool own_fullscreen = false;  // no window manager to ask: a borderless window over the desktop
    SDL_Rect windowed{};          // where the window was before fullscreen
    bool focused = true, minimized = false, hidden = false;
    bool grabbed = false;
    bool system_pointer = false;      // shown over the black bars
    int mouse_buttons = 0;            // the mouse's own; 'buttons' adds the controllers'
    double carry_x = 0, carry_y = 0;  // relative motion short of a driver unit
    std::unique_ptr<Gamepads> pads;
    Settings saved, now_set;
    bool settings_dirty = false;
    Clock::time_point settings_changed{};

    Impl(const MachineOptions& o, std::string program, WindowSetup setup)
        : options(o),
          name(std::move(program)),
          title(setup.title.empty() ? "Brumelt" : std::move(setup.title)),
          saved(setup.saved) {}
    ~Impl();
    bool open_window();
    // where the picture lands, in drawing pixels
    SDL_Rect shown() const { return presenter ? presenter->shown() : SDL_Rect{}; }
    void window_changed() {
        if (presenter) presenter->window_changed();
    }
    void pump(std::uint64_t frame);
    void key_down(const SDL_KeyboardEvent& key, std::uint64_t frame);
    void push_key(KeyCode code, std::uint64_t frame);
    void move_mouse(std::uint64_t frame);
    void pace();
    static void audio_callback(void* self, Uint8* stream, int len);

    SDL_Point fit_window(int& w, int& h);
    void handle(const SDL_Event& e, std::uint64_t frame, bool& mouse_moved);
    void window_event(const SDL_WindowEvent& e);
    void set_fullscreen(bool on);
    void set_grab(bool on);
    void screenshot();
    void feed_mouse(int x, int y, std::uint64_t frame);
    void nudge_mouse(double dx, double dy, std::uint64_t frame);
    void show_system_pointer(bool inside_picture);
    bool away() const { return !focused || minimized || hidden; }
    void wait_while_away(std::uint64_t frame);
    void settings_now_changed();
    void save_settings(bool now);
};

WindowHost::Impl::~Impl() {
    save_settings(true);
    pads.reset();
    if (audio) SDL_CloseAudioDevice(audio);
    presenter.reset();
    if (gone) x11::before_destroying_lost();
    if (window) SDL_DestroyWindow(window);
    x11::after_destroying();
    SDL_Quit();
}

bool WindowHost::Impl::open_window() {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "machine: no display available (%s): running without a picture\n", SDL_GetError());
        return false;
    }
    // SDL falls back to drivers that show nothing; only a player who asks
    // for one gets it
    std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "machine: no display available (no X or Wayland server): running without a picture\n");
        return false;
    }
    x11::install_handlers();
    int w = options.window_w ? options.window_w : 320 * options.scale;
    int h = options.window_w ? options.window_h : (options.aspect ? 240 : 200) * options.scale;
    SDL_Point at = fit_window(w, h);
    // hidden until it has its way of drawing (which may make it anew), icon and mode
    window = SDL_CreateWindow(title.c_str(), at.x, at.y, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window) {
        presenter = std::make_unique<Presenter>(options.aspect);
        if (!presenter->open(window)) presenter.reset();
    }
    if (!presenter) {
        std::fprintf(stderr, "machine: no display available (%s): running without a picture\n", SDL_GetError());
        return false;
    }
    x11::watch(window);
    set_game_icon(window, options.data_dir);
    windowed = {at.x, at.y, w, h};
    if (options.fullscreen) set_fullscreen(true);
    SDL_ShowWindow(window);
    SDL_ShowCursor(SDL_DISABLE);  // the programs draw their own
    pads = std::make_unique<Gamepads>();
    if (options.grab) set_grab(true);
    now_set = settings_of(options);
    now_set.window_w = w, now_set.window_h = h;
    now_set.fullscreen = fullscreen;
    if (now_set != saved) settings_now_changed();
    return true;
}

void WindowHost::Impl::key_down(const SDL_KeyboardEvent& key, std::uint64_t frame) {
    SDL_Keymod mod = SDL_Keymod(key.keysym.mod);
    if (key.keysym.sym == SDLK_RETURN && (mod & KMOD_ALT)) {
        if (!window || key.repeat) return;
        set_fullscreen(!fullscreen);
        return;
    }
    if (key.keysym.sym == SDLK_F12) {
        if (!key.repeat) screenshot();
        return;
    }
    if (key.keysym.sym == SDLK_F10 && (mod & KMOD_CTRL)) {
        if (!key.repeat) set_grab(!grabbed);
        return;
    }
    if (auto code = named_key(key.keysym.scancode)) push_key(*code, frame);
}

void WindowHost::Impl::push_key(KeyCode code, std::uint64_t frame) {
    pc::key_push(code.ascii, code.scan);
    if (!record) return;
    ScriptEvent e;
    e.kind = ScriptEvent::key;
    e.frame = frame;
    e.code = code;
    record(format_event(e));
}

// The driver gets every change, so a press and release within one batch of
// events reach it as two; the recording holds each, as the program saw it.
void WindowHost::Impl::feed_mouse(int x, int y, std::uint64_t frame) {
    pc::mouse_set(x, y, buttons);
    pc::mouse_position(x, y);  // as clamped to the range
    if (record && (x != recorded.x || y != recorded.y || buttons != recorded.buttons)) {
        ScriptEvent e;
        e.kind = ScriptEvent::mouse;
        e.frame = frame;
        e.x = x, e.y = y, e.buttons = buttons;
        record(format_event(e));
        recorded = {x, y, buttons};
    }
}

// The window maps onto the driver's whole range, whatever the range is.
void WindowHost::Impl::move_mouse(std::uint64_t frame) {
    const SDL_Rect shown = this->shown();
    if (!window || shown.w <= 0 || shown.h <= 0) return;
    int win_w, win_h, out_w, out_h;
    SDL_GetWindowSize(window, &win_w, &win_h);
    presenter->output_size(out_w, out_h);
    double px = pointer_x * double(out_w) / win_w, py = pointer_y * double(out_h) / win_h;
    show_system_pointer(px >= shown.x && px < shown.x + shown.w && py >= shown.y && py < shown.y + shown.h);
    double fx = std::clamp((px - shown.x) / shown.w, 0.0, 1.0);
    double fy = std::clamp((py - shown.y) / shown.h, 0.0, 1.0);
    int x_min, x_max, y_min, y_max;
    pc::mouse_range(x_min, x_max, y_min, y_max);
    int x = std::min(x_max, x_min + int(fx * (x_max - x_min + 1)));
    int y = std::min(y_max, y_min + int(fy * (y_max - y_min + 1)));
    feed_mouse(x, y, frame);
}

// Relative motion (a captured mouse, a controller's stick), in heights of
// the shown picture: from wherever the driver's pointer is, the program's
// own moves included.
void WindowHost::Impl::nudge_mouse(double dx, double dy, std::uint64_t frame) {
    int x_min, x_max, y_min, y_max, x, y;
    pc::mouse_range(x_min, x_max, y_min, y_max);
    pc::mouse_position(x, y);
    const SDL_Rect shown = this->shown();
    double across = shown.w > 0 && shown.h > 0 ? double(shown.h) / shown.w : 0.75;
    carry_x += dx * across * (x_max - x_min + 1);
    carry_y += dy * (y_max - y_min + 1);
    int step_x = int(carry_x), step_y = int(carry_y);
    carry_x -= step_x, carry_y -= step_y;
    feed_mouse(x + step_x, y + step_y, frame);
}

void WindowHost::Impl::show_system_pointer(bool inside_picture) {
    bool want = !inside_picture && !grabbed;
    if (want == system_pointer) return;
    system_pointer = want;
    SDL_ShowCursor(want ? SDL_ENABLE : SDL_DISABLE);
}

void WindowHost::Impl::handle(const SDL_Event& e, std::uint64_t frame, bool& mouse_moved) {
    switch (e.type) {
    case SDL_QUIT: quit = true; break;
    case SDL_WINDOWEVENT: window_event(e.window); break;
    case SDL_SYSWMEVENT: x11::handle(e); break;
    case SDL_KEYDOWN: key_down(e.key, frame); break;
    case SDL_TEXTINPUT:
        if (auto code = typed_key(e.text.text)) push_key(*code, frame);
        break;
    case SDL_MOUSEMOTION:
        if (grabbed) {
            const int h = shown().h;
            if (h > 0) nudge_mouse(double(e.motion.xrel) / h, double(e.motion.yrel) / h, frame);
            break;
        }
        pointer_x = e.motion.x, pointer_y = e.motion.y;
        mouse_moved = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int bit = e.button.button == SDL_BUTTON_LEFT     ? 1
                  : e.button.button == SDL_BUTTON_RIGHT  ? 2
                  : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                         : 0;
        mouse_buttons = e.type == SDL_MOUSEBUTTONDOWN ? mouse_buttons | bit : mouse_buttons & ~bit;
        buttons = mouse_buttons | (pads ? pads->buttons() : 0);
        if (grabbed) {
            nudge_mouse(0, 0, frame);
            break;
        }
        pointer_x = e.button.x, pointer_y = e.button.y;
        move_mouse(frame);  // now, not at the end of the batch
        mouse_moved = false;
        break;
    }
    default:
        if (pads && pads->handle(e, [&](const char* key) { push_key(*key_by_name(key), frame); })) {
            int now = mouse_buttons | pads->buttons();
            if (now != buttons) {
                buttons = now;
                nudge_mouse(0, 0, frame);
            }
        }
        break;
    }
}

void WindowHost::Impl::pump(std::uint64_t frame) {
    bool mouse_moved = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, frame, mouse_moved);
    if (mouse_moved) move_mouse(frame);
    if (pads && pads->count()) {
        double dx, dy;
        pads->motion(double(pc::dots_per_frame) / pc::dot_hz, dx, dy);
        if (dx != 0 || dy != 0) {
            nudge_mouse(dx, dy, frame);
        } else if (!grabbed) {
            carry_x = carry_y = 0;  // a stick at rest: no creeping
        }
    }
    if (x11::window_lost()) gone = quit = true;
}

// The virtual clock may run ahead of real time by nothing: sleep it off.
// A machine that fell behind (a slow stretch) does not race to catch up.
void WindowHost::Impl::pace() {
    auto due = started + std::chrono::nanoseconds(pc::now_ns());
    auto now = Clock::now();
    if (due > now) {
        std::this_thread::sleep_until(due);
    } else if (now - due > std::chrono::milliseconds(100)) {
        started += now - due;
    }
}

void WindowHost::Impl::audio_callback(void* self, Uint8* stream, int len) {
    auto* impl = static_cast<Impl*>(self);
    const int n = std::min(len / 2, int(impl->pulled.size()));
    impl->pull(impl->pulled.data(), n);
    upsample_twice(impl->pulled.data(), n, reinterpret_cast<std::int8_t*>(stream), impl->last_pulled);
    std::fill(stream + 2 * n, stream + len, Uint8(0));  // a period longer than asked for: silence after
}

// ---- the window as the player handles it ----

// The window opens inside the desktop it opens on, its frame included: a
// size too large for it becomes the largest whole scale that fits. Returns
// where it goes: the middle of the desktop.
SDL_Point WindowHost::Impl::fit_window(int& w, int& h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED)};
    // a window manager's frame: its real size is known only once the window
    // is shown, so room for a title bar and borders
    bool framed = x11::window_manager_running();
    int room_w = usable.w - (framed ? 16 : 0), room_h = usable.h - (framed ? 48 : 0);
    if (w > room_w || h > room_h) {
        int base_h = options.aspect ? 240 : 200;
        int scale = std::max(1, std::min(room_w / 320, room_h / base_h));
        int was_w = w, was_h = h;
        w = 320 * scale, h = base_h * scale;
        if (options.given.scale)
            std::fprintf(stderr, "machine: --scale=%d does not fit the %dx%d desktop: using --scale=%d (%dx%d)\n",
                         options.scale, usable.w, usable.h, scale, w, h);
        else
            std::fprintf(stderr, "machine: a %dx%d window does not fit the %dx%d desktop: using %dx%d (--scale=%d)\n",
                         was_w, was_h, usable.w, usable.h, w, h, scale);
    }
    return {usable.x + std::max(0, (usable.w - w) / 2), usable.y + std::max(0, (usable.h - h) / 2)};
}

void WindowHost::Impl::window_event(const SDL_WindowEvent& e) {
    window_changed();
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimized = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimized = false; break;
    case SDL_WINDOWEVENT_HIDDEN: hidden = true; break;
    case SDL_WINDOWEVENT_SHOWN: hidden = false; break;
    case SDL_WINDOWEVENT_LEAVE: show_system_pointer(false); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // the windowed size is the one to keep
        if (!fullscreen && !minimized && !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) {
            int w, h;
            SDL_GetWindowSize(window, &w, &h);
            if (w != *now_set.window_w || h != *now_set.window_h) {
                now_set.window_w = w, now_set.window_h = h;
                settings_now_changed();
            }
        }
        break;
    default: break;
    }
}

// With a window manager that does fullscreen, it is asked; without one, a
// request would change SDL's idea of the window and not the window, so the
// window itself becomes borderless and as large as its display. Either way
// the picture is laid out for the window's real size at the next frame.
void WindowHost::Impl::set_fullscreen(bool on) {
    if (on == fullscreen || !window) return;
    if (on) {
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.w, &windowed.h);
        own_fullscreen = !x11::window_manager_fullscreen(window);
        if (own_fullscreen) {
            SDL_Rect b;
            SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &b);
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, b.x, b.y);
            SDL_SetWindowSize(window, b.w, b.h);
            SDL_RaiseWindow(window);
        } else {
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    } else if (own_fullscreen) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowed.w, windowed.h);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    } else {
        SDL_SetWindowFullscreen(window, 0);
    }
    fullscreen = on;
    window_changed();
    if (now_set.fullscreen != on) {
        now_set.fullscreen = on;
        settings_now_changed();
    }
}

// The pointer confined to the window and read as relative motion; the
// system's pointer stays hidden meanwhile.
void WindowHost::Impl::set_grab(bool on) {
    if (!window) return;
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0) {
        if (on) std::fprintf(stderr, "machine: the pointer cannot be captured here (%s)\n", SDL_GetError());
        on = false;
    }
    grabbed = on;
    carry_x = carry_y = 0;
    if (on) show_system_pointer(true);
    std::fprintf(stderr, on ? "machine: the pointer is captured (Ctrl+F10 releases it)\n"
                            : "machine: the pointer is released (Ctrl+F10 captures it)\n");
}

void WindowHost::Impl::screenshot() {
    std::string dir = captures_dir(options.captures_dir);
    std::string file = save_capture(dir, name, options.aspect);
    if (file.empty())
        std::fprintf(stderr, "machine: cannot save a screenshot in %s\n", dir.c_str());
    else
        std::fprintf(stderr, "machine: saved %s\n", file.c_str());
}

// Away (in the background, minimised, hidden): the machine's clock stops
// here, inside the retrace, so picture, sound and calendar all wait; the
// window still answers its events and redraws when exposed.
void WindowHost::Impl::wait_while_away(std::uint64_t frame) {
    if (!options.pause_away || !away() || quit) return;
    auto left = Clock::now();
    if (audio) SDL_PauseAudioDevice(audio, 1);
    SDL_SetWindowTitle(window, (title + " (paused)").c_str());
    bool mouse_moved = false;
    while (away() && !quit) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100)) handle(e, frame, mouse_moved);
        if (x11::window_lost()) gone = quit = true;
        if (!gone && presenter) presenter->frame();
        save_settings(false);
    }
    if (gone) return;
    if (mouse_moved) move_mouse(frame);
    SDL_SetWindowTitle(window, title.c_str());
    if (audio) SDL_PauseAudioDevice(audio, 0);
    started += Clock::now() - left;
}

void WindowHost::Impl::settings_now_changed() {
    settings_dirty = true;
    settings_changed = Clock::now();
}

// Written once the changes have settled (a resize sends many), and at the end.
void WindowHost::Impl::save_settings(bool now) {
    if (!settings_dirty || options.settings_file.empty()) return;
    if (!now && Clock::now() - settings_changed < std::chrono::milliseconds(500)) return;
    settings_dirty = false;
    if (now_set == saved) return;
    if (std::string error; write_settings(options.settings_file, now_set, &error))
        saved = now_set;
    else
        std::fprintf(stderr, "machine: cannot write the settings file %s (%s)\n", options.settings_file.c_str(),
                     error.c_str());
}

WindowHost::WindowHost(const MachineOptions& options, const std::string& program_name, WindowSetup setup)
    : ScriptedHost(options), impl_(std::make_unique<Impl>(options, program_name, std::move(setup))) {
    if (!impl_->open_window()) pc::set_display_available(false);
    if (recording()) impl_->record = [this](const std::string& line) { record_line(line); };
}

void WindowHost::start(long calendar) {
    // the calendar seeds the programs' random generator: a replay needs it
    if (impl_->record) {
        record_line("# input of " + impl_->name + ", frame by frame");
        record_line("calendar " + std::to_string(calendar));
    }
    ScriptedHost::start(calendar);
    // real time starts with the program, not with the window's opening: the
    // opening's time is not made up by a fast first stretch
    impl_->started = Clock::now() - std::chrono::nanoseconds(pc::now_ns());
}

WindowHost::~WindowHost() = default;

void WindowHost::fatal_error(const std::string& screen) {
    if (!impl_->presenter || isatty(STDIN_FILENO) || isatty(STDOUT_FILENO) || isatty(STDERR_FILENO)) return;
    const std::string title = impl_->name + " stopped";
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), pc::cp437_to_utf8(screen).c_str(),
                                 impl_->window) != 0)
        std::fprintf(stderr, "machine: no message box (%s)\n", SDL_GetError());
}

bool WindowHost::has_display() const { return impl_->presenter != nullptr; }

void WindowHost::retrace(std::uint64_t frame) {
    if (impl_->presenter && !impl_->gone) {
        impl_->presenter->frame();
        impl_->pump(frame);
        impl_->wait_while_away(frame);
        impl_->save_settings(false);
    }
    ScriptedHost::retrace(frame);
    impl_->pace();
    if (impl_->quit) {
        impl_->quit = false;
        dos::exit(0);  // the window closed: end as the program would, handlers and all
    }
}

// The device's period at twice the machine's rate: the longest that keeps a
// started sound within 30 ms of the device (tests/shell/device_check
// measures it); a shorter one wakes the sound server more often.
constexpr int device_period = 640;

// The machine's block size is its own: the device mixes a period at a time,
// pulling the mixer as the card's interrupt would.
bool WindowHost::audio_open(int rate, int, const pc::AudioPull& pull) {
    quiet_alsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "machine: no sound device (%s)\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 2 * rate;
    want.format = AUDIO_S8;
    want.channels = 1;
    want.samples = Uint16(device_period);
    want.callback = Impl::audio_callback;
    want.userdata = impl_.get();
    impl_->pull = pull;
    impl_->pulled.assign(device_period / 2, 0);
    impl_->last_pulled = 0;
    impl_->audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!impl_->audio) {
        std::fprintf(stderr, "machine: no sound device (%s)\n", SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(impl_->audio, 0);
    return true;
}

void WindowHost::audio_close() {
    if (!impl_->audio) return;
    SDL_CloseAudioDevice(impl_->audio);
    impl_->audio = 0;
}

}  // namespace host
