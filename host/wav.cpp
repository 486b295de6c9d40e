#include "wav.h"

namespace host {
namespace {

void put32(std::FILE* f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) std::fputc(int(v >> (8 * i) & 0xFF), f);
}
void put16(std::FILE* f, std::uint16_t v) {
    std::fputc(v & 0xFF, f);
    std::fputc(v >> 8, f);
}

}  // namespace

WavWriter::WavWriter(const std::string& path, int rate) : file_(std::fopen(path.c_str(), "wb")), rate_(rate) {
    if (file_) header();
}

WavWriter::~WavWriter() {
    if (!file_) return;
    std::fseek(file_, 0, SEEK_SET);
    header();  // now with the lengths
    std::fclose(file_);
}

void WavWriter::header() {
    std::fwrite("RIFF", 1, 4, file_);
    put32(file_, 36 + samples_);
    std::fwrite("WAVEfmt ", 1, 8, file_);
    put32(file_, 16);
    put16(file_, 1);  // PCM
    put16(file_, 1);  // mono
    put32(file_, std::uint32_t(rate_));
    put32(file_, std::uint32_t(rate_));  // bytes a second
    put16(file_, 1);                     // bytes a frame
    put16(file_, 8);                     // bits a sample
    std::fwrite("data", 1, 4, file_);
    put32(file_, samples_);
}

// 8-bit WAV is unsigned: the signed samples shifted by 128.
void WavWriter::write(const std::int8_t* samples, int count) {
    if (!file_) return;
    for (int i = 0; i < count; ++i) std::fputc(samples[i] + 128, file_);
    samples_ += std::uint32_t(count);
}

}  // namespace host
