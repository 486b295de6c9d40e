/*
 * Lays out a sound file in memory, directory first and samples behind it, then writes it in one
 * go, so a bad key throws before the file is opened.
 */
#include "sndfile.h"

#include <fstream>
#include <stdexcept>

namespace content {

namespace {
void put(std::vector<uint8_t>& out, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = uint8_t(v >> (8 * i));
}
}  // namespace

std::vector<uint8_t> encode_snd(const std::vector<Sound>& sounds) {
    size_t dir = 2 + 16 * sounds.size();
    // Zero filling also supplies the NUL padding of short keys.
    std::vector<uint8_t> out(dir, 0);
    put(out, 0, uint32_t(sounds.size()), 2);
    for (size_t i = 0; i < sounds.size(); ++i) {
        const Sound& s = sounds[i];
        if (s.key.empty() || s.key.size() > 8) throw std::runtime_error("bad sound key '" + s.key + "'");
        size_t e = 2 + 16 * i;
        for (size_t k = 0; k < s.key.size(); ++k) out[e + k] = uint8_t(s.key[k]);
        // Samples are appended at the end, so the present size is this sound's start: with two
        // sounds the first begins at 2 + 32 = 34.
        put(out, e + 8, uint32_t(out.size()), 4);
        put(out, e + 12, uint32_t(s.samples.size()), 4);
        for (int8_t v : s.samples) out.push_back(uint8_t(v));
    }
    return out;
}

void write_snd(const std::string& path, const std::vector<Sound>& sounds) {
    std::vector<uint8_t> bytes = encode_snd(sounds);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace content
