// A WAV file of the sound output: 8-bit mono PCM.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace host {

class WavWriter {
public:
    WavWriter(const std::string& path, int rate);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    bool ok() const { return file_ != nullptr; }
    void write(const std::int8_t* samples, int count);

private:
    void header();
    std::FILE* file_;
    int rate_;
    std::uint32_t samples_ = 0;
};

}  // namespace host
