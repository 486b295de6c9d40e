/*
 * Rings the shapes on a scratch layer with one colour and lays that layer over a picture, colour 0
 * counting as empty.
 */
#include "outline.h"

namespace content {

void outline(Image& layer, uint8_t c, bool diagonal) {
    // Neighbours are looked up in this copy, so freshly coloured pixels don't count as filled and
    // a call adds just one ring.
    const Image src = layer;
    auto filled = [&](int x, int y) { return x >= 0 && x < Image::W && y >= 0 && y < Image::H && src.at(x, y) != 0; };
    for (int y = 0; y < Image::H; ++y)
        for (int x = 0; x < Image::W; ++x) {
            if (src.at(x, y)) continue;
            bool edge = filled(x - 1, y) || filled(x + 1, y) || filled(x, y - 1) || filled(x, y + 1);
            if (!edge && diagonal)
                edge = filled(x - 1, y - 1) || filled(x + 1, y - 1) || filled(x - 1, y + 1) || filled(x + 1, y + 1);
            if (edge) layer.set(x, y, c);
        }
}

void overlay(Image& img, const Image& layer, int dx, int dy) {
    img.blit(layer, 0, 0, Image::W, Image::H, dx, dy, true);
}

}  // namespace content
