#include "pc/sound/mixer.h"

#include <algorithm>

namespace pc {

void Mixer::free_all() {
    for (Voice& v : voice_) v = Voice{};
}

void Mixer::start_output() {
    std::lock_guard guard(lock_);
    free_all();
    output_ = true;
}

void Mixer::stop_output() {
    std::lock_guard guard(lock_);
    free_all();
    output_ = false;
}

bool Mixer::start(word source, dword length, word id, bool loop) {
    std::lock_guard guard(lock_);
    if (!output_) return false;
    for (Voice& v : voice_) {
        if (v.busy) continue;
        v = Voice{true, loop, id, source, length, 0};
        return true;
    }
    return false;
}

void Mixer::stop(word id) {
    std::lock_guard guard(lock_);
    for (Voice& v : voice_)
        if (v.id == id) v.busy = false;
}

void Mixer::forget(word source) {
    std::lock_guard guard(lock_);
    for (Voice& v : voice_)
        if (v.source == source) v.busy = false;
}

// Adds one voice into 'sum' (when there is one), wrapping a looping sound
// and freeing the voice at the end of one that does not loop.
void Mixer::play(Voice& v, int* sum, int samples) {
    int done = 0;
    while (v.busy && done < samples) {
        int count = int(std::min<dword>(dword(samples - done), v.length - v.pos));
        const std::int8_t* s = fetch_(v.source, v.pos, count);
        if (!s) {
            v.busy = false;
            return;
        }
        if (sum)
            for (int i = 0; i < count; ++i) sum[done + i] += s[i];
        done += count;
        v.pos += dword(count);
        if (v.pos < v.length) continue;
        v.pos = 0;
        v.busy = v.loop;
    }
}

void Mixer::mix(std::int8_t* out, int samples) {
    std::lock_guard guard(lock_);
    // Built in pieces, so that mixing allocates nothing on the audio thread
    // whatever block the host asks for.
    for (int at = 0; at < samples; at += piece) {
        int n = std::min(piece, samples - at);
        int sum[piece];
        if (out) std::fill_n(sum, n, 0);
        if (output_)
            for (Voice& v : voice_) play(v, out ? sum : nullptr, n);
        if (out)
            for (int i = 0; i < n; ++i) out[at + i] = std::int8_t(std::clamp(sum[i], -128, 127));
    }
}

}  // namespace pc
