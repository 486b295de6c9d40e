/*
 * Splits a sound file's bytes back into keys and samples, checking each range against the file
 * size before reading it.
 */
#include "snddecode.h"

#include <algorithm>

namespace content {

std::vector<Sound> decode_snd(const std::vector<uint8_t>& file) {
    auto need = [&file](size_t at, size_t bytes) {
        if (at + bytes > file.size()) throw std::runtime_error("sound file cut short");
    };
    auto get = [&](size_t at, int bytes) {
        need(at, size_t(bytes));
        uint32_t v = 0;
        // Low byte first: the bytes 22h 56h give 5622h.
        for (int i = 0; i < bytes; ++i) v |= uint32_t(file[at + i]) << (8 * i);
        return v;
    };
    std::vector<Sound> out;
    for (uint32_t i = 0, n = get(0, 2); i < n; ++i) {
        size_t e = 2 + 16 * size_t(i);
        need(e, 16);
        std::string key(reinterpret_cast<const char*>(&file[e]), 8);
        // A key of eight characters has no NUL; find then returns npos and min keeps all eight.
        key.resize(std::min(key.find('\0'), key.size()));
        uint32_t start = get(e + 8, 4), size = get(e + 12, 4);
        if (size_t(start) + size > file.size()) throw std::runtime_error(key + ": data runs past the end of the file");
        out.push_back({key, std::vector<int8_t>(file.begin() + start, file.begin() + start + size)});
    }
    return out;
}

}  // namespace content
