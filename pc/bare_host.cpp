// The bare machine, the host when none is installed (the tests' machine): no
// picture, and a sound device of its own that pulls block by block as the
// virtual clock passes.
#include <vector>

#include "pc/internal/audio_out.h"
#include "pc/internal/clock.h"
#include "pc/machine/host.h"

namespace pc {
namespace {

struct VirtualOutput {
    bool open = false;
    int rate = 0, block = 0;
    AudioPull pull;
    std::uint64_t opened_at = 0;  // dots
    std::uint64_t produced = 0;   // samples
    std::vector<std::int8_t> buffer;
} out;

Host bare;
Host* current = &bare;

}  // namespace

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

void audio_catch_up() {
    if (!out.open) return;
    std::uint64_t due = (unsigned __int128)(clock_dots() - out.opened_at) * out.rate / dot_hz;
    while (out.produced + out.block <= due) {
        out.pull(out.buffer.data(), out.block);
        out.produced += out.block;
    }
}

void set_host(Host* host) { current = host ? host : &bare; }
Host& host() { return *current; }

}  // namespace pc
