// Cartoon outlines: shapes are drawn into a scratch layer (0 = empty), then
// ringed with a dark line and laid over the picture.
#pragma once
#include <cstdint>

#include "image.h"

namespace content {

// Turns every empty pixel of the layer that touches a filled one (sideways,
// or diagonally too when 'diagonal') into colour c.
void outline(Image& layer, uint8_t c, bool diagonal = false);

// Copies every filled pixel of the layer onto the picture, moved by (dx, dy).
void overlay(Image& img, const Image& layer, int dx = 0, int dy = 0);

}  // namespace content
