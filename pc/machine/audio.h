// The machine's sound output: a mono stream of 8-bit signed samples. The
// host calls 'pull' for each block it plays: on its audio thread in the
// window host, on the virtual clock in the headless host. A null 'out' is a
// block nobody hears: the output moves on through it all the same, every
// sound as far on as if it had been mixed.
#pragma once
#include <cstdint>
#include <functional>

namespace pc {

using AudioPull = std::function<void(std::int8_t* out, int samples)>;

// Opens the output at 'rate' samples per second in blocks of 'block'
// samples (the machine's own: a real device may pull in pieces of another
// size); false when the machine has no sound device.
bool audio_open(int rate, int block, const AudioPull& pull);
void audio_close();

}  // namespace pc
