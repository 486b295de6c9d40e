// The headless host: no window and no sound device, only the virtual clock,
// which jumps ahead whenever the program waits. With --wav the sound output
// is written as the clock passes.
#pragma once
#include <memory>

#include "../scripted_host.h"
#include "../wav.h"

namespace host {

class HeadlessHost : public ScriptedHost {
public:
    using ScriptedHost::ScriptedHost;
    bool audio_open(int rate, int block, const pc::AudioPull& pull) override;

private:
    std::unique_ptr<WavWriter> wav_;
};

}  // namespace host
