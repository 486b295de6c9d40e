// The web host: the machine in a browser page. The picture in the page's
// canvas, the page's pointer and keys fed in at frame starts, the sound
// through the page's audio, the virtual clock paced by the page's animation
// frames. A wait that is ahead of real time yields to the browser
// (asyncify), so the page never blocks; a hidden page stops the clock.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "host/keys.h"
#include "host/machine_options.h"
#include "pc/machine/host.h"
#include "pc/machine/machine.h"

namespace host {

class WebHost : public pc::Host {
public:
    WebHost(const MachineOptions& options, const std::string& program_name);
    void start(long calendar);
    void set_title(const std::string& title);
    void retrace(std::uint64_t frame) override;
    // What the card shows when the program has ended (its last words on the text screen).
    void show_last_picture() { present(pc::frame_count()); }
    void console_out(std::string_view bytes) override;
    bool audio_open(int rate, int block, const pc::AudioPull& pull) override;
    void audio_close() override;

    // What the page's event handlers hand in, kept until the next frame start.
    struct Input {
        bool is_key;
        double fx, fy;  // pointer, 0 to 1 across the picture
        int buttons;
        KeyCode code;
    };
    void queue(const Input& input) { queued_.push_back(input); }
    void pull_audio(std::int8_t* out, int samples);

private:
    void feed(std::uint64_t frame);
    void present(std::uint64_t frame);
    void show_prompt();
    void record_line(const std::string& line);

    std::vector<Input> queued_;
    std::vector<std::uint32_t> rgb_, rgb_shown_;
    std::vector<std::uint8_t> rgba_;
    double started_ms_ = 0, yielded_ms_ = 0;
    std::uint32_t prompt_shown_ = 0;
    pc::AudioPull pull_;
    std::ofstream record_;
    struct {
        int x = -1, y = -1, buttons = -1;
    } recorded_;
    std::string name_;
};

}  // namespace host
