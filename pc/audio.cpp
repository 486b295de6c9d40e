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
    bool on_host = false;
    int rate = 0, block = 0;
    AudioPull pull;
    std::uint64_t opened_at = 0;  // dots
    std::uint64_t produced = 0;   // samples
    std::vector<std::int8_t> buffer;
} out;

AudioSink sink = nullptr;
void* sink_user = nullptr;

}  // namespace

void audio_catch_up() {
    if (!out.open || out.on_host) return;
    std::uint64_t due = (unsigned __int128)(clock_dots() - out.opened_at) * out.rate / dot_hz;
    while (out.produced + out.block <= due) {
        out.pull(out.buffer.data(), out.block);
        out.produced += out.block;
        if (sink) sink(out.buffer.data(), out.block, sink_user);
    }
}

void audio_reset() {
    audio_close();
    device_available = true;
}

void set_sound_device_available(bool available) { device_available = available; }

void set_audio_sink(AudioSink s, void* user) {
    sink = s;
    sink_user = user;
}

bool audio_open(int rate, int block, AudioPull pull) {
    if (!device_available || out.open || rate <= 0 || block <= 0 || !pull) return false;
    out.on_host = host().audio_open(rate, block, pull);
    out.open = true;
    out.rate = rate;
    out.block = block;
    out.pull = std::move(pull);
    out.opened_at = clock_dots();
    out.produced = 0;
    out.buffer.assign(block, 0);
    return true;
}

void audio_close() {
    if (!out.open) return;
    if (out.on_host) host().audio_close();
    out = VirtualOutput{};
}

}  // namespace pc
