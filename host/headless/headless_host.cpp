#include "headless_host.h"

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
        if (!wav_->ok()) output_failed(options_.wav, wav_->error());
    }
    return Host::audio_open(rate, block, [this, pull](std::int8_t* out, int n) {
        pull(out, n);
        const bool was_ok = wav_->ok();
        wav_->write(out, n);
        if (was_ok && !wav_->ok()) output_failed(options_.wav, wav_->error());
    });
}

bool HeadlessHost::finish_outputs() {
    if (wav_ && wav_->ok() && !wav_->finish()) output_failed(options_.wav, wav_->error());
    wav_.reset();
    return ScriptedHost::finish_outputs();
}

}  // namespace host
