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
    // The next block is due once block_dots + (block_rest > 0) dots have
    // passed since the opening, where block_dots + block_rest / rate is the
    // exact time of its last sample; one block adds step_dots + step_rest / rate.
    std::uint64_t block_dots = 0, block_rest = 0;
    std::uint64_t step_dots = 0, step_rest = 0;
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
    out.step_dots = std::uint64_t(block) * dot_hz / rate;
    out.step_rest = std::uint64_t(block) * dot_hz % rate;
    out.block_dots = out.step_dots;
    out.block_rest = out.step_rest;
    out.buffer.assign(block, 0);
    return true;
}

void Host::audio_close() { out = VirtualOutput{}; }

void audio_catch_up() {
    if (!out.open) return;
    std::uint64_t passed = clock_dots() - out.opened_at;
    while (out.block_dots + (out.block_rest > 0) <= passed) {
        out.pull(out.buffer.data(), out.block);
        out.block_dots += out.step_dots;
        out.block_rest += out.step_rest;
        if (out.block_rest >= std::uint64_t(out.rate)) {
            out.block_rest -= out.rate;
            ++out.block_dots;
        }
    }
}

void set_host(Host* host) { current = host ? host : &bare; }
Host& host() { return *current; }

}  // namespace pc
