// The common line of the displayed picture (byte addressing, unshifted, not
// wrapping) straight to 0x00RRGGBB with the processor's vector unit, where
// it has one that fits; the plain line in display.cpp is the reference
// it must match to the bit.
#pragma once
#include "pc/internal/guard.h"

#include <cstdint>

#include "pc/types.h"

namespace pc {

// The palette split by component, 256 entries each: what a byte permute
// looks up.
struct ComponentTables {
    alignas(64) byte blue[256];
    alignas(64) byte green[256];
    alignas(64) byte red[256];
};

// Draws 'w' pixels (a multiple of 64) of the line at 'row' of the four planes.
using VectorLine = void (*)(std::uint32_t* out, int w, word row, const ComponentTables& tables);

// The vector line this processor runs, or null.
VectorLine vector_line();
// Tests: the vector line off (false) or back to what the processor has.
void use_vector_line(bool on);

}  // namespace pc
