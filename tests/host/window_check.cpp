// The window host on an X server (xvfb-run gives one): a window opens, shows
// the card's picture scaled up, and the clock keeps real time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "host/png.h"
#include "host/run.h"
#include "pc/dos.h"
#include "pc/ports.h"
#include "pc/regs.h"
#include "pc/vmem.h"
// last: Xlib's macros would rename names in the headers above
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

long red_pixels = 0, screen_pixels = 0;
double paced_seconds = 0;

// The whole X screen as 0x00RRGGBB, also written out for people to look at.
void grab_screen() {
    Display* x = XOpenDisplay(nullptr);
    if (!x) return;
    Window root = DefaultRootWindow(x);
    XWindowAttributes a;
    XGetWindowAttributes(x, root, &a);
    XImage* image = XGetImage(x, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    std::vector<std::uint32_t> rgb;
    for (int y = 0; y < a.height; ++y)
        for (int px = 0; px < a.width; ++px) {
            std::uint32_t c = std::uint32_t(XGetPixel(image, px, y)) & 0xFFFFFF;
            rgb.push_back(c);
            red_pixels += c == 0xFF0000;
        }
    screen_pixels = long(rgb.size());
    host::write_png("window_under_xvfb.png", rgb, a.width, a.height);
    XDestroyImage(image);
    XCloseDisplay(x);
}

int red_screen(int, char**) {
    REGS r{};
    r.x.ax = 0x13;
    int86(0x10, &r, &r);
    outp(0x3C8, 1);
    for (byte c : {63, 0, 0}) outp(0x3C9, c);
    for (dword a = 0; a < 64000; ++a) vmem_write(word(a), 1);
    auto start = std::chrono::steady_clock::now();
    dos::delay(1000);
    paced_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    grab_screen();
    return 0;
}

TEST(WindowHost, ShowsThePictureInAWindowAtRealTime) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    std::string words[] = {"windowcheck", "--scale=2", "--nosound"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), nullptr};
    EXPECT_EQ(host::run(3, argv, "C:\\BIN", red_screen), 0);
    EXPECT_GE(paced_seconds, 0.9) << "a virtual second takes a real one";
    // a 640 by 480 window of red, less what a window frame may cover
    EXPECT_GT(red_pixels, 600L * 440);
    EXPECT_LT(red_pixels, screen_pixels);
}

}  // namespace
