// The window host: the picture in an SDL window at every vertical retrace,
// the keyboard, mouse and game controllers fed into the machine (the
// window as the player handles it is player_window.h), the sound on the
// sound device, and the virtual clock paced to real time (stopped while
// the window is away). SDL stays inside host/sdl.
#pragma once
#include <memory>
#include <string>

#include "host/scripted_host.h"
#include "host/settings.h"

namespace host {

// What the window is opened with beyond the machine options.
struct WindowSetup {
    std::string title;  // empty: "Brumelt"
    // The settings as the file holds them, with the defaults where it holds
    // none: the window writes the file when its own differ.
    Settings saved;
};

class WindowHost : public ScriptedHost {
public:
    // Without a display it says so and runs on without a picture.
    WindowHost(const MachineOptions& options, const std::string& program_name, WindowSetup setup = {});
    ~WindowHost() override;
    bool has_display() const;
    void start(long calendar) override;
    void retrace(std::uint64_t frame) override;
    bool audio_open(int rate, int block, const pc::AudioPull& pull) override;
    void audio_close() override;
    // Started without a terminal (from a desktop entry), the player sees the
    // message in a box before the program ends.
    void fatal_error(const std::string& screen) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
