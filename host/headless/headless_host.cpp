#include "headless_host.h"

#include <cstdio>
#include <thread>

#include "pc/machine/machine.h"

namespace host {

void HeadlessHost::start(long calendar) {
    started_ = std::chrono::steady_clock::now();
    ScriptedHost::start(calendar);
}

// As the window paces: never ahead of real time; a stretch behind is let go.
void HeadlessHost::retrace(std::uint64_t frame) {
    ScriptedHost::retrace(frame);
    if (!options_.realtime) return;
    auto due = started_ + std::chrono::nanoseconds(pc::now_ns());
    auto now = std::chrono::steady_clock::now();
    if (due > now)
        std::this_thread::sleep_until(due);
    else if (now - due > std::chrono::milliseconds(100))
        started_ += now - due;
}

bool HeadlessHost::audio_open(int rate, int block, const pc::AudioPull& pull) {
    if (options_.wav.empty()) {
        // the machine's own output, unless a host around this one listens
        if (&pc::host() != this) return Host::audio_open(rate, block, pull);
        return Host::audio_open(rate, block, [pull](std::int8_t*, int n) { pull(nullptr, n); });
    }
    if (!wav_) {
        wav_ = std::make_unique<WavWriter>(options_.wav, rate);
        if (!wav_->ok()) std::fprintf(stderr, "machine: cannot write %s\n", options_.wav.c_str());
    }
    WavWriter* wav = wav_.get();
    return Host::audio_open(rate, block, [pull, wav](std::int8_t* out, int n) {
        pull(out, n);
        wav->write(out, n);
    });
}

}  // namespace host
