#include "wav.h"

#include <vector>

namespace host {
namespace {

void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char(v >> (8 * i) & 0xFF);
}
void put16(std::string& s, std::uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
}

}  // namespace

WavWriter::WavWriter(const std::string& path, int rate) : out_(path), rate_(rate) {
    const std::string h = header();
    out_.write(h.data(), h.size());
}

std::string WavWriter::header() const {
    std::string h = "RIFF";
    put32(h, 36 + samples_);
    h += "WAVEfmt ";
    put32(h, 16);
    put16(h, 1);  // PCM
    put16(h, 1);  // mono
    put32(h, std::uint32_t(rate_));
    put32(h, std::uint32_t(rate_));  // bytes a second
    put16(h, 1);                     // bytes a frame
    put16(h, 8);                     // bits a sample
    h += "data";
    put32(h, samples_);
    return h;
}

// 8-bit WAV is unsigned: the signed samples shifted by 128.
void WavWriter::write(const std::int8_t* samples, int count) {
    if (count <= 0 || out_.failed()) return;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) bytes[std::size_t(i)] = static_cast<unsigned char>(samples[i] + 128);
    out_.write(bytes.data(), bytes.size());
    samples_ += std::uint32_t(count);
}

bool WavWriter::finish() {
    const std::string h = header();
    return out_.write_at(0, h.data(), h.size()) && out_.commit();
}

}  // namespace host
