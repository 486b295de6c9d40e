// Random choices of the gameplay, from the machine's 15-bit generator.
#pragma once
#include <cstdint>

#include "pc/dos.h"

// A value 0 to n - 1: r * n / 32768 in 32-bit arithmetic.
inline std::int16_t hasard(std::int32_t n) { return std::int16_t(std::int32_t(dos::rand()) * n / 32768); }

// A chance of 1 in n.
inline bool chance(std::int32_t n) { return hasard(n) == 0; }
