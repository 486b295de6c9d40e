#include "network_animals.h"

#include <algorithm>

#include "lib/outline.h"

namespace art {

namespace {

// Box-relative drawing in thousandths of the box.
struct Box {
    Image& m;
    int x, y, w, h;
    int X(int t) const { return x + t * w / 1000; }
    int Y(int t) const { return y + t * h / 1000; }
    int W(int t) const { return std::max(1, t * w / 1000); }
    int H(int t) const { return std::max(1, t * h / 1000); }
    // A filled ellipse measured from pixel centres, without the one-pixel
    // spikes at its ends.
    void oval(int cx, int cy, int rx, int ry, uint8_t c) const {
        double fx = x + cx * w / 1000.0, fy = y + cy * h / 1000.0;
        double ax = std::max(0.7, rx * w / 1000.0), ay = std::max(0.7, ry * h / 1000.0);
        for (int j = int(fy - ay) - 1; j <= int(fy + ay) + 1; ++j)
            for (int i = int(fx - ax) - 1; i <= int(fx + ax) + 1; ++i) {
                double dx = (i + 0.5 - fx) / ax, dy = (j + 0.5 - fy) / ay;
                if (dx * dx + dy * dy <= 1.0) m.set(i, j, c);
            }
    }
    void dot(int cx, int cy, uint8_t c) const { m.set(X(cx), Y(cy), c); }
    void eye(int cx, int cy) const {
        if (w >= 40) {
            m.ellipse_fill(X(cx), Y(cy), 2, 3, WHITE);
            m.fill_rect(X(cx), Y(cy), 2, 2, INK);
        } else {
            m.set(X(cx), Y(cy), INK);
            m.set(X(cx), Y(cy) - 1, WHITE);
        }
    }
};

void marmot(const Box& b) {
    b.oval(220, 90, 90, 70, FUR + 4);
    b.oval(780, 90, 90, 70, FUR + 4);
    b.oval(500, 620, 460, 360, FUR + 6);   // body
    b.oval(500, 680, 290, 290, FUR + 11);  // belly
    b.oval(500, 270, 400, 230, FUR + 7);   // head
    b.oval(500, 360, 220, 120, FUR + 12);  // muzzle
    b.oval(500, 300, 90, 45, PINK + 3);    // nose
    b.eye(330, 230);
    b.eye(640, 230);
    b.m.fill_rect(b.X(470), b.Y(400), std::max(2, b.W(80)), b.H(80), WHITE);  // teeth
    b.oval(250, 560, 110, 80, FUR + 4);  // paws
    b.oval(750, 560, 110, 80, FUR + 4);
}

void rabbit(const Box& b) {
    b.oval(340, 170, 110, 170, GREY + 12);  // ears
    b.oval(660, 170, 110, 170, GREY + 12);
    b.oval(340, 180, 50, 130, PINK + 10);
    b.oval(660, 180, 50, 130, PINK + 10);
    b.oval(500, 720, 430, 280, GREY + 11);  // body
    b.oval(500, 760, 250, 200, WHITE);
    b.oval(500, 440, 380, 170, GREY + 13);  // head
    b.oval(500, 500, 90, 40, PINK + 6);
    b.eye(340, 420);
    b.eye(640, 420);
    b.oval(270, 640, 100, 60, GREY + 9);
    b.oval(730, 640, 100, 60, GREY + 9);
}

void penguin(const Box& b) {
    b.oval(500, 600, 470, 390, NIGHT + 3);  // body
    b.oval(500, 640, 320, 320, WHITE);      // belly
    b.oval(500, 230, 380, 220, NIGHT + 3);  // head
    b.oval(500, 270, 250, 150, WHITE);      // face
    b.oval(500, 350, 140, 50, ORANGE + 9);  // beak
    b.eye(380, 230);
    b.eye(620, 230);
    b.oval(60 + 30, 580, 90, 220, NIGHT + 2);  // flippers
    b.oval(910, 580, 90, 220, NIGHT + 2);
    b.oval(330, 970, 150, 30, ORANGE + 8);
    b.oval(670, 970, 150, 30, ORANGE + 8);
}

void meerkat(const Box& b) {
    b.oval(500, 640, 420, 360, ORANGE + 9);   // body
    b.oval(500, 680, 230, 290, CREAM + 12);   // belly
    b.oval(200, 70, 120, 50, ORANGE + 7);     // ears
    b.oval(800, 70, 120, 50, ORANGE + 7);
    b.oval(500, 170, 420, 140, ORANGE + 11);  // head
    b.oval(500, 250, 220, 70, CREAM + 13);    // snout
    b.oval(300, 150, 150, 60, BROWN + 2);     // dark eye patches
    b.oval(700, 150, 150, 60, BROWN + 2);
    b.dot(310, 145, WHITE);
    b.dot(690, 145, WHITE);
    b.oval(500, 285, 80, 25, INK);            // nose
    b.oval(280, 430, 140, 90, ORANGE + 7);    // paws held up
    b.oval(720, 430, 140, 90, ORANGE + 7);
    b.oval(500, 960, 300, 40, ORANGE + 6);    // feet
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
    img.blit(layer, x, y, w, h, x, y, true);
}

}  // namespace art
