// The sound card's output: the host's device, or by default the machine's own,
// pulled block by block as the virtual clock passes.
#include <vector>

#include "audio_out.h"
#include "clock.h"
#include "devices.h"
#include "host.h"
#include "machine.h"

namespace pc {
namespace {

bool device_available = true;

struct VirtualOutput {
    bool open = false;
    int rate = 0, block = 0;
    AudioPull pull;
    std::uint64_t opened_at = 0;  // dots
    std::uint64_t produced = 0;   // samples
    std::vector<std::int8_t> buffer;
} out;

bool card_open = false;

}  // namespace

void audio_catch_up() {
    if (!out.open) return;
    std::uint64_t due = (unsigned __int128)(clock_dots() - out.opened_at) * out.rate / dot_hz;
    while (out.produced + out.block <= due) {
        out.pull(out.buffer.data(), out.block);
        out.produced += out.block;
    }
}

void audio_reset() {
    audio_close();
    device_available = true;
}

// Read only when opening, so clearing it leaves an output already open running.
void set_sound_device_available(bool available) { device_available = available; }

bool Host::audio_open(int rate, int block, const AudioPull& pull) {
    out.open = true;
    out.rate = rate;
    out.block = block;
    out.pull = pull;
    out.opened_at = clock_dots();
    out.produced = 0;
    out.buffer.assign(block, 0);
    return true;
}

void Host::audio_close() { out = VirtualOutput{}; }

// Fails while an output is open; if the host refuses, card_open stays false and a later call can
// try again.
bool audio_open(int rate, int block, AudioPull pull) {
    if (!device_available || card_open || rate <= 0 || block <= 0 || !pull) return false;
    card_open = host().audio_open(rate, block, pull);
    return card_open;
}

void audio_close() {
    if (!card_open) return;
    host().audio_close();
    card_open = false;
}

}  // namespace pc
