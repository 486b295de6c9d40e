#include "player_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "host/captures.h"
#include "host/script.h"
#include "icon.h"
#include "pc/machine/machine.h"
#include "sdl_keys.h"
#include "x11_display.h"

namespace host {

PlayerWindow::PlayerWindow(const MachineOptions& options, std::string program, WindowSetup setup)
    : options_(options),
      name_(std::move(program)),
      title_(setup.title.empty() ? "Brumelt" : std::move(setup.title)),
      saved_(setup.saved) {}

PlayerWindow::~PlayerWindow() {
    save_settings(true);
    pads_.reset();
    presenter_.reset();
    if (gone_) x11::before_destroying_lost();
    if (window_) SDL_DestroyWindow(window_);
    x11::after_destroying();
    SDL_Quit();
}

bool PlayerWindow::open() {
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
    int w = options_.window_w ? options_.window_w : 320 * options_.scale;
    int h = options_.window_w ? options_.window_h : (options_.aspect ? 240 : 200) * options_.scale;
    SDL_Point at = fit_window(w, h);
    // hidden until it has its way of drawing (which may make it anew), icon and mode
    window_ = SDL_CreateWindow(title_.c_str(), at.x, at.y, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window_) {
        presenter_ = std::make_unique<Presenter>(options_.aspect);
        if (!presenter_->open(window_)) presenter_.reset();
    }
    if (!presenter_) {
        std::fprintf(stderr, "machine: no display available (%s): running without a picture\n", SDL_GetError());
        return false;
    }
    x11::watch(window_);
    set_game_icon(window_, options_.data_dir);
    windowed_ = {at.x, at.y, w, h};
    if (options_.fullscreen) set_fullscreen(true);
    SDL_ShowWindow(window_);
    SDL_ShowCursor(SDL_DISABLE);  // the programs draw their own
    pads_ = std::make_unique<Gamepads>();
    if (options_.grab) set_grab(true);
    now_set_ = settings_of(options_);
    now_set_.window_w = w, now_set_.window_h = h;
    now_set_.fullscreen = fullscreen_;
    if (now_set_ != saved_) settings_now_changed();
    return true;
}

PlayerWindow::Clock::duration PlayerWindow::retrace(std::uint64_t frame, const std::function<void(bool)>& pause_sound) {
    presenter_->frame();
    pump(frame);
    const Clock::duration away = wait_while_away(frame, pause_sound);
    save_settings(false);
    return away;
}

bool PlayerWindow::take_close() { return std::exchange(quit_, false); }

void PlayerWindow::show_error(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window_) != 0)
        std::fprintf(stderr, "machine: no message box (%s)\n", SDL_GetError());
}

// The window opens inside the desktop it opens on, its frame included: a
// size too large for it becomes the largest whole scale that fits. Returns
// where it goes: the middle of the desktop.
SDL_Point PlayerWindow::fit_window(int& w, int& h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED)};
    // a window manager's frame: its real size is known only once the window
    // is shown, so room for a title bar and borders
    bool framed = x11::window_manager_running();
    int room_w = usable.w - (framed ? 16 : 0), room_h = usable.h - (framed ? 48 : 0);
    if (w > room_w || h > room_h) {
        int base_h = options_.aspect ? 240 : 200;
        int scale = std::max(1, std::min(room_w / 320, room_h / base_h));
        int was_w = w, was_h = h;
        w = 320 * scale, h = base_h * scale;
        if (options_.given.scale)
            std::fprintf(stderr, "machine: --scale=%d does not fit the %dx%d desktop: using --scale=%d (%dx%d)\n",
                         options_.scale, usable.w, usable.h, scale, w, h);
        else
            std::fprintf(stderr, "machine: a %dx%d window does not fit the %dx%d desktop: using %dx%d (--scale=%d)\n",
                         was_w, was_h, usable.w, usable.h, w, h, scale);
    }
    return {usable.x + std::max(0, (usable.w - w) / 2), usable.y + std::max(0, (usable.h - h) / 2)};
}

void PlayerWindow::pump(std::uint64_t frame) {
    bool mouse_moved = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, frame, mouse_moved);
    if (mouse_moved) move_mouse(frame);
    if (pads_ && pads_->count()) {
        double dx, dy;
        pads_->motion(double(pc::dots_per_frame) / pc::dot_hz, dx, dy);
        if (dx != 0 || dy != 0) {
            nudge_mouse(dx, dy, frame);
        } else if (!grabbed_) {
            carry_x_ = carry_y_ = 0;  // a stick at rest: no creeping
        }
    }
    if (x11::window_lost()) gone_ = quit_ = true;
}

void PlayerWindow::handle(const SDL_Event& e, std::uint64_t frame, bool& mouse_moved) {
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT: window_event(e.window); break;
    case SDL_SYSWMEVENT: x11::handle(e); break;
    case SDL_KEYDOWN: key_down(e.key, frame); break;
    case SDL_TEXTINPUT:
        if (auto code = typed_key(e.text.text)) push_key(*code, frame);
        break;
    case SDL_MOUSEMOTION:
        if (grabbed_) {
            const int h = shown().h;
            if (h > 0) nudge_mouse(double(e.motion.xrel) / h, double(e.motion.yrel) / h, frame);
            break;
        }
        pointer_x_ = e.motion.x, pointer_y_ = e.motion.y;
        mouse_moved = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: press_button(e.button, frame, mouse_moved); break;
    default:
        if (pads_ && pads_->handle(e, [&](const char* key) { push_key(*key_by_name(key), frame); })) {
            int now = mouse_buttons_ | pads_->buttons();
            if (now != buttons_) {
                buttons_ = now;
                nudge_mouse(0, 0, frame);
            }
        }
        break;
    }
}

void PlayerWindow::press_button(const SDL_MouseButtonEvent& e, std::uint64_t frame, bool& mouse_moved) {
    int bit = e.button == SDL_BUTTON_LEFT     ? 1
              : e.button == SDL_BUTTON_RIGHT  ? 2
              : e.button == SDL_BUTTON_MIDDLE ? 4
                                              : 0;
    mouse_buttons_ = e.type == SDL_MOUSEBUTTONDOWN ? mouse_buttons_ | bit : mouse_buttons_ & ~bit;
    buttons_ = mouse_buttons_ | (pads_ ? pads_->buttons() : 0);
    if (grabbed_) {
        nudge_mouse(0, 0, frame);
        return;
    }
    pointer_x_ = e.x, pointer_y_ = e.y;
    move_mouse(frame);  // now, not at the end of the batch
    mouse_moved = false;
}

void PlayerWindow::key_down(const SDL_KeyboardEvent& key, std::uint64_t frame) {
    SDL_Keymod mod = SDL_Keymod(key.keysym.mod);
    if (key.keysym.sym == SDLK_RETURN && (mod & KMOD_ALT)) {
        if (!window_ || key.repeat) return;
        set_fullscreen(!fullscreen_);
        return;
    }
    if (key.keysym.sym == SDLK_F12) {
        if (!key.repeat) screenshot();
        return;
    }
    if (key.keysym.sym == SDLK_F10 && (mod & KMOD_CTRL)) {
        if (!key.repeat) set_grab(!grabbed_);
        return;
    }
    if (auto code = named_key(key.keysym.scancode)) push_key(*code, frame);
}

void PlayerWindow::push_key(KeyCode code, std::uint64_t frame) {
    pc::key_push(code.ascii, code.scan);
    if (!record_) return;
    ScriptEvent e;
    e.kind = ScriptEvent::key;
    e.frame = frame;
    e.code = code;
    record_(format_event(e));
}

// The driver gets every change, so a press and release within one batch of
// events reach it as two; the recording holds each, as the program saw it.
void PlayerWindow::feed_mouse(int x, int y, std::uint64_t frame) {
    pc::mouse_set(x, y, buttons_);
    pc::mouse_position(x, y);  // as clamped to the range
    if (record_ && (x != recorded_.x || y != recorded_.y || buttons_ != recorded_.buttons)) {
        ScriptEvent e;
        e.kind = ScriptEvent::mouse;
        e.frame = frame;
        e.x = x, e.y = y, e.buttons = buttons_;
        record_(format_event(e));
        recorded_ = {x, y, buttons_};
    }
}

// The window maps onto the driver's whole range, whatever the range is.
void PlayerWindow::move_mouse(std::uint64_t frame) {
    const SDL_Rect shown = this->shown();
    if (!window_ || shown.w <= 0 || shown.h <= 0) return;
    int win_w, win_h, out_w, out_h;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    presenter_->output_size(out_w, out_h);
    double px = pointer_x_ * double(out_w) / win_w, py = pointer_y_ * double(out_h) / win_h;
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
void PlayerWindow::nudge_mouse(double dx, double dy, std::uint64_t frame) {
    int x_min, x_max, y_min, y_max, x, y;
    pc::mouse_range(x_min, x_max, y_min, y_max);
    pc::mouse_position(x, y);
    const SDL_Rect shown = this->shown();
    double across = shown.w > 0 && shown.h > 0 ? double(shown.h) / shown.w : 0.75;
    carry_x_ += dx * across * (x_max - x_min + 1);
    carry_y_ += dy * (y_max - y_min + 1);
    int step_x = int(carry_x_), step_y = int(carry_y_);
    carry_x_ -= step_x, carry_y_ -= step_y;
    feed_mouse(x + step_x, y + step_y, frame);
}

void PlayerWindow::show_system_pointer(bool inside_picture) {
    bool want = !inside_picture && !grabbed_;
    if (want == system_pointer_) return;
    system_pointer_ = want;
    SDL_ShowCursor(want ? SDL_ENABLE : SDL_DISABLE);
}

void PlayerWindow::window_event(const SDL_WindowEvent& e) {
    window_changed();
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
    case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
    case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
    case SDL_WINDOWEVENT_LEAVE: show_system_pointer(false); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // the windowed size is the one to keep
        if (!fullscreen_ && !minimized_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) {
            int w, h;
            SDL_GetWindowSize(window_, &w, &h);
            if (w != *now_set_.window_w || h != *now_set_.window_h) {
                now_set_.window_w = w, now_set_.window_h = h;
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
void PlayerWindow::set_fullscreen(bool on) {
    if (on == fullscreen_ || !window_) return;
    if (on) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        own_fullscreen_ = !x11::window_manager_fullscreen(window_);
        if (own_fullscreen_) {
            SDL_Rect b;
            SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &b);
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, b.x, b.y);
            SDL_SetWindowSize(window_, b.w, b.h);
            SDL_RaiseWindow(window_);
        } else {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    } else if (own_fullscreen_) {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
    }
    fullscreen_ = on;
    window_changed();
    if (now_set_.fullscreen != on) {
        now_set_.fullscreen = on;
        settings_now_changed();
    }
}

// The pointer confined to the window and read as relative motion; the
// system's pointer stays hidden meanwhile.
void PlayerWindow::set_grab(bool on) {
    if (!window_) return;
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0) {
        if (on) std::fprintf(stderr, "machine: the pointer cannot be captured here (%s)\n", SDL_GetError());
        on = false;
    }
    grabbed_ = on;
    carry_x_ = carry_y_ = 0;
    if (on) show_system_pointer(true);
    std::fprintf(stderr, on ? "machine: the pointer is captured (Ctrl+F10 releases it)\n"
                            : "machine: the pointer is released (Ctrl+F10 captures it)\n");
}

void PlayerWindow::screenshot() {
    std::string dir = captures_dir(options_.captures_dir);
    std::string file = save_capture(dir, name_, options_.aspect);
    if (file.empty())
        std::fprintf(stderr, "machine: cannot save a screenshot in %s\n", dir.c_str());
    else
        std::fprintf(stderr, "machine: saved %s\n", file.c_str());
}

// Away (in the background, minimised, hidden): the machine's clock stops
// here, inside the retrace, so picture, sound and calendar all wait; the
// window still answers its events and redraws when exposed.
PlayerWindow::Clock::duration PlayerWindow::wait_while_away(std::uint64_t frame,
                                                            const std::function<void(bool)>& pause_sound) {
    if (!options_.pause_away || !away() || quit_) return {};
    auto left = Clock::now();
    pause_sound(true);
    SDL_SetWindowTitle(window_, (title_ + " (paused)").c_str());
    bool mouse_moved = false;
    while (away() && !quit_) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100)) handle(e, frame, mouse_moved);
        if (x11::window_lost()) gone_ = quit_ = true;
        if (!gone_ && presenter_) presenter_->frame();
        save_settings(false);
    }
    if (gone_) return {};
    if (mouse_moved) move_mouse(frame);
    SDL_SetWindowTitle(window_, title_.c_str());
    pause_sound(false);
    return Clock::now() - left;
}

void PlayerWindow::settings_now_changed() {
    settings_dirty_ = true;
    settings_changed_ = Clock::now();
}

// Written once the changes have settled (a resize sends many), and at the end.
void PlayerWindow::save_settings(bool now) {
    if (!settings_dirty_ || options_.settings_file.empty()) return;
    if (!now && Clock::now() - settings_changed_ < std::chrono::milliseconds(500)) return;
    settings_dirty_ = false;
    if (now_set_ == saved_) return;
    if (std::string error; write_settings(options_.settings_file, now_set_, &error))
        saved_ = now_set_;
    else
        std::fprintf(stderr, "machine: cannot write the settings file %s (%s)\n", options_.settings_file.c_str(),
                     error.c_str());
}

}  // namespace host
