#include "network_animals.h"

#include <algorithm>
#include <cmath>

#include "content/lib/outline.h"

namespace art {

namespace {

// Box-relative drawing in thousandths of the box.
struct Box {
    Image& m;
    int x, y, w, h;
    int X(int t) const { return x + t * w / 1000; }
    int Y(int t) const { return y + t * h / 1000; }
    void ball(int cx, int cy, int rx, int ry, uint8_t ramp, int base, int amp = 4) const {
        // The floor of 0.7 pixel keeps small parts from vanishing: a vertical radius of 50 in a
        // box 12 high would be only 0.6.
        lit_ball(m, x + cx * w / 1000.0, y + cy * h / 1000.0, std::max(0.7, rx * w / 1000.0),
                 std::max(0.7, ry * h / 1000.0), ramp, base, amp);
    }
    // A flat spot of one colour.
    void spot(int cx, int cy, int rx, int ry, uint8_t c) const {
        double fx = x + cx * w / 1000.0, fy = y + cy * h / 1000.0;
        double ax = std::max(0.7, rx * w / 1000.0), ay = std::max(0.7, ry * h / 1000.0);
        // int() cuts off fractions, so the scan takes a pixel more on each side and leaves the
        // exact edge to the test at pixel centres.
        for (int j = int(fy - ay) - 1; j <= int(fy + ay) + 1; ++j)
            for (int i = int(fx - ax) - 1; i <= int(fx + ax) + 1; ++i) {
                double dx = (i + 0.5 - fx) / ax, dy = (j + 0.5 - fy) / ay;
                if (dx * dx + dy * dy <= 1.0) m.set(i, j, c);
            }
    }
    // An eye that reads at every size: dark, with a catch light towards the light.
    void eye(int cx, int cy) const {
        int ex = X(cx), ey = Y(cy);
        // w excludes the outline margin: the lobby's marmot, cut 57 wide, has w = 55 and gets the
        // large eye, while the meerkat, cut 27 wide, has 25 and gets the middle one.
        if (w >= 40) {
            m.ellipse_fill(ex, ey, 2, 3, NET_WHITE);
            m.fill_rect(ex - 1, ey - 1, 3, 4, INK);
            m.set(ex - 1, ey - 1, NET_WHITE);
        } else if (w >= 20) {
            m.fill_rect(ex - 1, ey - 1, 2, 3, INK);
            m.set(ex - 1, ey - 1, NET_WHITE);
        } else {
            m.fill_rect(ex, ey - 1, 1, 2, INK);
        }
    }
};

void marmot(const Box& b) {
    b.ball(230, 90, 100, 80, FUR, 6);  // ears
    b.ball(770, 90, 100, 80, FUR, 6);
    b.spot(230, 100, 45, 40, PINK + 5);
    b.spot(770, 100, 45, 40, PINK + 5);
    b.ball(500, 630, 460, 360, FUR, 7);      // body
    b.ball(500, 700, 280, 270, FUR, 11, 2);  // belly
    b.ball(500, 270, 400, 230, FUR, 8);      // head
    b.ball(500, 370, 230, 120, FUR, 12, 2);  // muzzle
    b.ball(500, 305, 90, 50, PINK, 5, 2);    // nose
    b.eye(340, 230);
    b.eye(660, 230);
    // The size is the difference of two rounded-down edges: w = 55 gives 29 - 25 = 4 columns,
    // while w = 20 gives 10 - 9 = 1, raised to 2.
    b.m.fill_rect(b.X(460), b.Y(410), std::max(2, b.X(540) - b.X(460)), std::max(2, b.Y(490) - b.Y(410)),
                  CREAM + 15);             // teeth
    b.ball(250, 560, 120, 90, FUR, 5, 2);  // paws
    b.ball(750, 560, 120, 90, FUR, 5, 2);
    b.ball(330, 970, 140, 40, FUR, 4, 2);  // feet
    b.ball(670, 970, 140, 40, FUR, 4, 2);
}

void rabbit(const Box& b) {
    b.ball(340, 170, 110, 170, STONE, 11, 3);  // ears
    b.ball(660, 170, 110, 170, STONE, 11, 3);
    b.spot(345, 190, 50, 120, PINK + 10);
    b.spot(655, 190, 50, 120, PINK + 10);
    b.ball(500, 720, 430, 280, STONE, 10);     // body
    b.ball(500, 770, 250, 200, CREAM, 13, 2);  // belly
    // The ears reach down to 340 and the head starts at 260, so it must come after them to cover
    // their roots.
    b.ball(500, 440, 380, 180, STONE, 11);     // head
    b.ball(500, 510, 150, 70, CREAM, 13, 2);   // muzzle
    b.spot(500, 480, 80, 40, PINK + 6);
    b.eye(350, 420);
    b.eye(650, 420);
    b.ball(260, 650, 110, 70, STONE, 9, 2);  // paws
    b.ball(740, 650, 110, 70, STONE, 9, 2);
    b.ball(330, 975, 150, 35, STONE, 8, 2);  // feet
    b.ball(670, 975, 150, 35, STONE, 8, 2);
}

void penguin(const Box& b) {
    // The body starts at 60 and hides the inner part of the flippers, so they come first.
    b.ball(90, 580, 90, 220, NIGHT, 3, 2);  // flippers
    b.ball(910, 580, 90, 220, NIGHT, 3, 2);
    b.ball(500, 600, 440, 380, NIGHT, 6);      // body
    b.ball(500, 650, 310, 310, CREAM, 12, 2);  // belly
    b.ball(500, 240, 380, 220, NIGHT, 6);      // head
    b.ball(500, 280, 250, 150, CREAM, 13, 2);  // face
    b.ball(500, 350, 140, 55, ORANGE, 9, 2);   // beak
    b.eye(380, 240);
    b.eye(620, 240);
    b.ball(330, 970, 150, 30, ORANGE, 8, 2);  // feet
    b.ball(670, 970, 150, 30, ORANGE, 8, 2);
}

void meerkat(const Box& b) {
    b.ball(200, 80, 120, 60, ORANGE, 6, 2);  // ears
    b.ball(800, 80, 120, 60, ORANGE, 6, 2);
    b.ball(500, 640, 420, 360, ORANGE, 8);     // body
    b.ball(500, 690, 230, 280, CREAM, 12, 2);  // belly
    b.ball(500, 180, 420, 140, ORANGE, 10);    // head
    b.ball(500, 255, 220, 70, CREAM, 13, 2);   // snout
    // The patches must precede the eyes, which lie within them and would be painted over.
    b.spot(300, 160, 150, 60, BROWN + 2);      // dark eye patches
    b.spot(700, 160, 150, 60, BROWN + 2);
    b.eye(310, 160);
    b.eye(690, 160);
    b.spot(500, 290, 80, 25, INK);            // nose
    b.ball(280, 430, 140, 90, ORANGE, 6, 2);  // paws held up
    b.ball(720, 430, 140, 90, ORANGE, 6, 2);
    b.ball(500, 960, 300, 40, ORANGE, 5, 2);  // feet
}

}  // namespace

void draw_animal(Image& img, int kind, int x, int y, int w, int h) {
    Image layer;
    // One pixel of margin for the outline, so it stays inside the box.
    Box b{layer, x + 1, y + 1, w - 2, h - 2};
    switch (kind) {
    case 0: marmot(b); break;
    case 1: rabbit(b); break;
    case 2: penguin(b); break;
    default: meerkat(b); break;
    }
    content::outline(layer, INK);
    // Copying just the box cuts off whatever the shapes or their outline put outside it.
    img.blit(layer, x, y, w, h, x, y, true);
}

}  // namespace art
