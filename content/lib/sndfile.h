// Writes a sound resource file: a 16-bit entry count, then one 16-byte
// directory entry per sound (8-byte key padded with NULs, 32-bit start,
// 32-bit size), then the 8-bit signed mono samples at 22050 per second.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace content {

constexpr int sample_rate = 22050;

struct Sound {
    std::string key;  // at most 8 characters
    std::vector<int8_t> samples;
};

std::vector<uint8_t> encode_snd(const std::vector<Sound>& sounds);
void write_snd(const std::string& path, const std::vector<Sound>& sounds);

}  // namespace content
