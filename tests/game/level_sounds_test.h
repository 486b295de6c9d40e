// Sounds in the gameplay tests: a made-up set in which slot k plays the
// constant 1 << k, so that every mixed sample tells which slots sound in it,
// and the starts of a slot's sound in what the machine played.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/shell/shell_fixture.h"  // Recorder, resource_bytes

constexpr int sound_length = 100;  // samples: a third of a frame

inline void write_sounds(const std::filesystem::path& snd, int niveau) {
    std::vector<Sound> sons;
    sons.reserve(7);
    for (int k = 0; k < 7; ++k) sons.push_back({sound_key[k], Samples(sound_length, std::int8_t(1 << k))});
    const Bytes b = resource_bytes(sons);
    std::ofstream(snd / ("niveau" + std::to_string(niveau) + ".snd"), std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// How many times the sound of 'slot' begins in s[de..].
inline int starts(const Samples& s, int slot, std::size_t de = 0) {
    const int bit = 1 << slot;
    int n = 0;
    for (std::size_t i = de; i < s.size(); ++i) n += (s[i] & bit) && (i == 0 || !(s[i - 1] & bit));
    return n;
}
