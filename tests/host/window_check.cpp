// The window host on an X server (tests/with_x_server.sh gives one): a window opens, shows
// the card's picture scaled up, and the clock keeps real time.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "host/png.h"
#include "host/run.h"
#include "pc/dos.h"
#include "pc/machine/machine.h"
#include "pc/ports.h"
#include "pc/regs.h"
#include "pc/vmem.h"
// last: Xlib's macros would rename names in the headers above
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

long red_pixels = 0, screen_pixels = 0;
double paced_seconds = 0;
std::string opengl_loaded;

// An OpenGL library in this process: the line of /proc/self/maps naming it.
std::string opengl_library() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/libGL") != std::string::npos || line.find("/libEGL") != std::string::npos ||
            line.find("_dri.so") != std::string::npos)
            return line;
    return {};
}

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
    set_video_mode(0x13);
    outp(0x3C8, 1);
    for (byte c : {63, 0, 0}) outp(0x3C9, c);
    for (dword a = 0; a < 64000; ++a) vmem_write(word(a), 1);
    auto start = std::chrono::steady_clock::now();
    dos::delay(1000);
    paced_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    opengl_loaded = opengl_library();
    grab_screen();
    return 0;
}

// Xvfb starts afresh when its last client leaves and drops whoever comes
// meanwhile: one client stays from the first check to the end.
void hold_the_display() {
    static Display* held = XOpenDisplay(nullptr);
    (void)held;
}

TEST(WindowHost, ShowsThePictureInAWindowAtRealTime) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    hold_the_display();
    std::string words[] = {"windowcheck", "--scale=2", "--nosound"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), nullptr};
    EXPECT_EQ(host::run(3, argv, "C:\\BIN", red_screen), 0);
    EXPECT_GE(paced_seconds, 0.9) << "a virtual second takes a real one";
    // the X server lends no graphics card: OpenGL would be the processor's
    EXPECT_EQ(opengl_loaded, "") << "the window drew without loading OpenGL";
    // a 640 by 480 window of red, less what a window frame may cover
    EXPECT_GT(red_pixels, 600L * 440);
    EXPECT_LT(red_pixels, screen_pixels);
}

// Types on the window's keyboard and moves its mouse, as a player would.
std::string typed;
int mouse_x = -1, mouse_y = -1;
bool windowed_run = true;
bool has_window() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_GetWindowFromID(id)) return true;
    return false;
}

int type_and_point(int, char**) {
    if (windowed_run && !has_window()) return 2;  // no window: no events to read
    REGS r{};
    r.x.ax = 0x00;
    int86(0x33, &r, &r);  // range 0-639 by 0-199
    dos::delay(100);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 480;
    e.motion.y = 120;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "\xC3\xA9");  // e acute
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_UP;
    SDL_PushEvent(&e);
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&e);
    typed.clear();
    for (int k = 0; k != 27;) {
        k = dos::getch();
        typed += std::to_string(pc::frame_count()) + ":" + std::to_string(k) + " ";
    }
    r.x.ax = 0x03;
    int86(0x33, &r, &r);
    mouse_x = r.x.cx, mouse_y = r.x.dx;
    return 0;
}

TEST(WindowHost, RecordsItsInputAsAScriptThatReplaysHeadless) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    hold_the_display();
    // keys that never come stop the machine, not the check
    std::string words[] = {"windowcheck", "--scale=2",   "--nosound", "--record=recorded.script",
                           "--time=5000", "--seconds=20"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(),
                    words[4].data(), words[5].data(), nullptr};
    windowed_run = true;
    ASSERT_EQ(host::run(6, argv, "C:\\BIN", type_and_point), 0);
    EXPECT_EQ(mouse_x, 480) << "three quarters across the driver's 640";
    EXPECT_EQ(mouse_y, 50) << "a quarter down its 200";
    std::string in_window = typed;
    ASSERT_NE(in_window.find(":130 "), std::string::npos) << in_window << " (e acute is 82h)";
    std::ifstream f("recorded.script");
    std::string script{std::istreambuf_iterator<char>(f), {}};
    EXPECT_NE(script.find("calendar 5000"), std::string::npos) << script;
    EXPECT_NE(script.find(" key Up"), std::string::npos) << script;

    windowed_run = false;
    std::string replay[] = {"windowcheck", "--headless", "--play=recorded.script"};
    char* argv2[] = {replay[0].data(), replay[1].data(), replay[2].data(), nullptr};
    ASSERT_EQ(host::run(3, argv2, "C:\\BIN", type_and_point), 0);
    EXPECT_EQ(typed, in_window);
    EXPECT_EQ(mouse_x, 480);
    EXPECT_EQ(mouse_y, 50);
}

// The recording is asked of the window: a place it cannot be written stops
// the run before the program, with the machine's status and the reason.
TEST(WindowHost, ARecordingThatCannotBeWrittenEndsTheRunWithItsOwnStatus) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    hold_the_display();
    std::string words[] = {"windowcheck", "--nosound", "--record=no/such/folder/recorded.script", "--seconds=5"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(), nullptr};
    typed = "untouched";
    testing::internal::CaptureStderr();
    EXPECT_EQ(host::run(4, argv, "C:\\BIN", type_and_point), host::exit_output_failed);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("windowcheck: cannot write no/such/folder/recorded.script: No such file or directory"),
              std::string::npos)
        << said;
    EXPECT_EQ(typed, "untouched") << "the program never ran";
}

}  // namespace
