// The sound kit's eight voices and the routine that mixes them block by
// block, where the card's interrupt handler would run. The main flow starts
// and stops voices at any time; the mixing side (the host's audio thread)
// sees each change from the next block it mixes. One short lock guards the
// voice table: the main flow holds it for a table update, the mixing side for
// one block.
#pragma once
#include "pc/internal/guard.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>

#include "pc/types.h"

namespace pc {

class Mixer {
public:
    static constexpr int voices = 8;
    // The most samples the mixer asks of one fetch.
    static constexpr int piece = 512;

    // Hands the mixer 'count' samples of sound 'source' from 'offset': a
    // pointer valid until the next call, or null when the sound is gone.
    using Fetch = std::function<const std::int8_t*(word source, dword offset, int count)>;

    explicit Mixer(Fetch fetch) : fetch_(std::move(fetch)) {}

    // Output on or off; both free every voice.
    void start_output();
    void stop_output();

    // Plays 'length' samples of 'source' on the first free voice; false when
    // all are busy or the output is off.
    bool start(word source, dword length, word id, bool loop);
    void stop(word id);
    // Stops every voice that plays 'source' (the sound is being released).
    void forget(word source);

    // The next block: the sum of the playing voices, clipped; silence while
    // the output is off. A null 'out' only moves the voices on.
    void mix(std::int8_t* out, int samples);

private:
    struct Voice {
        bool busy = false;
        bool loop = false;
        word id = 0;
        word source = 0;
        dword length = 0;
        dword pos = 0;
    };

    void free_all();
    void play(Voice& v, int* sum, int samples);

    Fetch fetch_;
    std::mutex lock_;
    std::array<Voice, voices> voice_{};
    bool output_ = false;
};

}  // namespace pc
