// The four animals of the network match (0 marmot, 1 rabbit, 2 penguin,
// 3 meerkat), drawn to fill a box so that the lobby's large pictures and
// the match's small ones are the same animals.
#pragma once
#include "screens_common.h"

namespace art {

// Draws animal 'kind' outlined inside the box (x, y, w, h) of the picture.
void draw_animal(Image& img, int kind, int x, int y, int w, int h);

}  // namespace art
