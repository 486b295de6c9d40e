// The headless host: no window and no sound device, only the virtual clock,
// which jumps ahead whenever the program waits. With --wav the sound output
// is written as the clock passes; without, nobody hears it and the sound
// card only moves on through it. With --realtime the clock is paced to
// real time, as in the window, for play over a network.
#pragma once
#include <chrono>
#include <memory>

#include "host/scripted_host.h"
#include "host/wav.h"

namespace host {

class HeadlessHost : public ScriptedHost {
public:
    using ScriptedHost::ScriptedHost;
    void start(long calendar) override;
    void retrace(std::uint64_t frame) override;
    bool audio_open(int rate, int block, const pc::AudioPull& pull) override;
    bool finish_outputs() override;

private:
    std::unique_ptr<WavWriter> wav_;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace host
