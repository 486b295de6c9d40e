// The window as the player handles it: its size on the desktop,
// fullscreen, focus and pause, the keyboard, the pointer (captured or
// not), game controllers, F12, and the settings it remembers. The window
// host (window_host.cpp) asks it for the picture at each retrace and runs
// the machine's clock and sound around it.
#pragma once
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gamepad.h"
#include "host/keys.h"
#include "host/machine_options.h"
#include "host/settings.h"
#include "presenter.h"
#include "window_host.h"

namespace host {

class PlayerWindow {
public:
    using Clock = std::chrono::steady_clock;

    PlayerWindow(const MachineOptions& options, std::string program, WindowSetup setup);
    ~PlayerWindow();
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    // False when there is no display to open it on.
    bool open();
    bool has_display() const { return presenter_ != nullptr; }
    // Open and not destroyed under the program.
    bool showing() const { return presenter_ && !gone_; }
    // A line of the --record script for each key and pointer change.
    void record_to(std::function<void(const std::string&)> line) { record_ = std::move(line); }
    // At a vertical retrace: the picture, then the events since the last.
    // Away, it waits here with the sound paused ('pause_sound'); returns
    // how long, for the machine's clock to stop as long.
    Clock::duration retrace(std::uint64_t frame, const std::function<void(bool)>& pause_sound);
    // Whether the player closed the window; asked once.
    bool take_close();
    void show_error(const std::string& title, const std::string& text);

private:
    // where the picture lands, in drawing pixels
    SDL_Rect shown() const { return presenter_ ? presenter_->shown() : SDL_Rect{}; }
    void window_changed() {
        if (presenter_) presenter_->window_changed();
    }
    void pump(std::uint64_t frame);
    void key_down(const SDL_KeyboardEvent& key, std::uint64_t frame);
    void push_key(KeyCode code, std::uint64_t frame);
    void move_mouse(std::uint64_t frame);
    SDL_Point fit_window(int& w, int& h);
    void handle(const SDL_Event& e, std::uint64_t frame, bool& mouse_moved);
    void press_button(const SDL_MouseButtonEvent& e, std::uint64_t frame, bool& mouse_moved);
    void window_event(const SDL_WindowEvent& e);
    void set_fullscreen(bool on);
    void set_grab(bool on);
    void screenshot();
    void feed_mouse(int x, int y, std::uint64_t frame);
    void nudge_mouse(double dx, double dy, std::uint64_t frame);
    void show_system_pointer(bool inside_picture);
    bool away() const { return !focused_ || minimized_ || hidden_; }
    Clock::duration wait_while_away(std::uint64_t frame, const std::function<void(bool)>& pause_sound);
    void settings_now_changed();
    void save_settings(bool now);

    const MachineOptions& options_;
    std::string name_;
    std::string title_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Presenter> presenter_;  // null: no display
    bool quit_ = false;
    bool gone_ = false;  // destroyed under the program: nothing more is drawn
    bool fullscreen_ = false;
    bool own_fullscreen_ = false;  // no window manager to ask: a borderless window over the desktop
    SDL_Rect windowed_{};          // where the window was before fullscreen
    bool focused_ = true, minimized_ = false, hidden_ = false;
    bool grabbed_ = false;
    bool system_pointer_ = false;                      // shown over the black bars
    int pointer_x_ = 0, pointer_y_ = 0, buttons_ = 0;  // the host pointer, window points
    int mouse_buttons_ = 0;                            // the mouse's own; 'buttons_' adds the controllers'
    double carry_x_ = 0, carry_y_ = 0;                 // relative motion short of a driver unit
    std::unique_ptr<Gamepads> pads_;
    std::function<void(const std::string&)> record_;  // empty: no recording
    struct {
        int x = -1, y = -1, buttons = -1;
    } recorded_;
    Settings saved_, now_set_;
    bool settings_dirty_ = false;
    Clock::time_point settings_changed_{};
};

}  // namespace host
