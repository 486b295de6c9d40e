#include "headless_host.h"

#include <cstdio>

namespace host {

bool HeadlessHost::audio_open(int rate, int block, const pc::AudioPull& pull) {
    if (options_.wav.empty()) return Host::audio_open(rate, block, pull);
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
