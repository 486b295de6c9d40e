// A WAV file of the sound output: 8-bit mono PCM. The file appears, whole
// and with its lengths, only when finished.
#pragma once
#include <cstdint>
#include <string>

#include "files/files.h"

namespace host {

class WavWriter {
public:
    WavWriter(const std::string& path, int rate);
    bool ok() const { return !out_.failed(); }
    const std::string& error() const { return out_.error(); }
    void write(const std::int8_t* samples, int count);
    // The header with the lengths, then the file in place; false when any
    // write failed (the file is not left half written).
    bool finish();

private:
    std::string header() const;
    files::Output out_;
    int rate_;
    std::uint32_t samples_ = 0;
};

}  // namespace host
