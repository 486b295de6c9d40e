// The machine's 22,050 samples a second at twice the rate, the rate a
// desktop's sound server mixes at, so that the server has nothing to
// resample: each sample is preceded by its mean with the one before.
#pragma once
#include <cstdint>

namespace host {

// Writes 2 * n samples to 'out'; 'before' is the last sample of the previous
// call (0 at the start) and becomes this call's last.
void upsample_twice(const std::int8_t* in, int n, std::int8_t* out, std::int8_t& before);

}  // namespace host
