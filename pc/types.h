// The integer widths the programs are written in.
#pragma once
#include <cstdint>

using byte = std::uint8_t;
using word = std::uint16_t;
using dword = std::uint32_t;
