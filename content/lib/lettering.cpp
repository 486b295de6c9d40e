/*
 * Builds the lettering as a mask on its own layer, colours it row by row, outlines it, then lays
 * shadow and lettering over the picture.
 */
#include "lettering.h"

#include "outline.h"
#include "pixelscale.h"

namespace content {

void draw_lettering(Image& img, const Font& f, int cx, int y, const std::string& utf8, const Lettering& st) {
    Image layer;
    if (st.smooth || st.gap >= 0) {
        Bitmap b = magnify(text_bitmap(f, utf8, st.gap), st.scale, st.smooth);
        for (int j = 0; j < b.h; ++j)
            for (int i = 0; i < b.w; ++i)
                if (b.at(i, j)) layer.set(cx - b.w / 2 + i, y + j, 1);
    } else {
        draw_text_centred(layer, f, cx, y, utf8, TextStyle{1, -1, -1, st.scale});
    }
    int h = f.h * st.scale;
    for (int j = 0; j < h; ++j) {
        int yy = y + j;
        if (yy < 0 || yy >= Image::H) continue;
        // The first row gets top and the last gets bottom: 16 to 31 over 16 rows moves one index
        // per row.
        uint8_t c = uint8_t(st.top + (st.bottom - st.top) * j / (h > 1 ? h - 1 : 1));
        for (int x = 0; x < Image::W; ++x)
            if (layer.at(x, yy)) layer.set(x, yy, c);
    }
    for (int k = 0; k < st.thickness; ++k) outline(layer, st.outline, k > 0);
    if (st.shadow >= 0) {
        // Copied after outlining, so the shadow includes the outline; it goes down first to lie
        // beneath the lettering.
        Image shadow = layer;
        for (uint8_t& p : shadow.px)
            if (p) p = uint8_t(st.shadow);
        overlay(img, shadow, st.shadow_dx, st.shadow_dy);
    }
    overlay(img, layer);
}

}  // namespace content
