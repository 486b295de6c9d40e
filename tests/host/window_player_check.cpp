// The window host as a player meets it, on an X server (tests/with_x_server.sh gives one),
// each case with no window manager and under openbox: real X events from
// outside the program (xdotool, another X connection), the screen read back.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "host/png.h"
#include "host/run.h"
#include "pc/dos.h"
#include "pc/machine/audio.h"
#include "pc/machine/machine.h"
#include "pc/ports.h"
#include "pc/regs.h"
#include "pc/vmem.h"
// last: Xlib's macros would rename names in the headers above
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Runs the real window host inside the test process and checks what someone at the screen would
// see of it. A case passes a small program to run(), which hands it to host::run; the program
// pushes SDL events, reads the emulated mouse and keys, looks at the X screen and leaves its
// findings in variables of this namespace. The case checks those once run() has returned, since
// the window exists only while the program runs. Desk prepares a private directory and the
// settings environment before that, and Player repeats its cases with and without openbox. Helper
// threads stand in for other X clients and use connections of their own.
extern char** environ;

namespace fs = std::filesystem;
using std::chrono::steady_clock;

namespace {

double seconds_since(steady_clock::time_point t) {
    return std::chrono::duration<double>(steady_clock::now() - t).count();
}

void sleep_s(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

// A connection of our own to the X server, as another client has.
struct XConnection {
    // Null when no server answers. The destructor allows for that; the other methods need an open
    // display.
    Display* d = XOpenDisplay(nullptr);
    ~XConnection() {
        if (d) XCloseDisplay(d);
    }
    Window root() const { return DefaultRootWindow(d); }
    // The window's inside, in root coordinates.
    SDL_Rect place(Window w) const {
        // The x and y in these attributes are relative to the parent, which under a window manager
        // can be its frame. Translating the window's own corner 0,0 to the root gives the true
        // place on the screen.
        XWindowAttributes a{};
        XGetWindowAttributes(d, w, &a);
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(d, w, root(), 0, 0, &x, &y, &child);
        return {x, y, a.width, a.height};
    }
    SDL_Rect screen() const { return place(root()); }
    std::string title(Window w) const {
        Atom utf8 = XInternAtom(d, "UTF8_STRING", False), name = XInternAtom(d, "_NET_WM_NAME", False);
        Atom type;
        int format;
        // n stays 0 if the property is missing, so the title comes back empty.
        unsigned long n = 0, after;
        unsigned char* data = nullptr;
        std::string t;
        // The length 256 counts 32-bit units, so up to 1024 bytes of title are read. For this
        // 8-bit property n is a count of bytes.
        if (XGetWindowProperty(d, w, name, 0, 256, False, utf8, &type, &format, &n, &after, &data) == Success && data)
            t.assign(reinterpret_cast<char*>(data), n);
        if (data) XFree(data);
        return t;
    }
    // The first two numbers of _NET_WM_ICON: the icon's width and height.
    std::pair<long, long> icon_size(Window w) const {
        Atom type;
        int format;
        unsigned long n = 0, after;
        unsigned char* data = nullptr;
        std::pair<long, long> size{0, 0};
        // Asks for two 32-bit items, so the icon's pixels are not fetched. A missing or shorter
        // property leaves the size at 0,0.
        if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), 0, 2, False, XA_CARDINAL, &type, &format,
                               &n, &after, &data) == Success &&
            data && n == 2)
            size = {reinterpret_cast<long*>(data)[0], reinterpret_cast<long*>(data)[1]};
        if (data) XFree(data);
        return size;
    }
    // Pixels of the whole screen of the given colour (0xRRGGBB); the screen
    // is also written to 'png' when named.
    long count(std::uint32_t colour, const std::string& png = "") const {
        SDL_Rect s = screen();
        XImage* image = XGetImage(d, root(), 0, 0, s.w, s.h, AllPlanes, ZPixmap);
        // -1 cannot be mistaken for a count, which starts at 0.
        if (!image) return -1;
        std::vector<std::uint32_t> rgb;
        long n = 0;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                // Drops what lies above the low 24 bits, so that the comparison sees 0xRRGGBB
                // alone.
                std::uint32_t c = std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
                n += c == colour;
                // The pixels are kept only when a picture is to be written; counting alone needs
                // no copy.
                if (!png.empty()) rgb.push_back(c);
            }
        XDestroyImage(image);
        if (!png.empty()) host::write_png(png, rgb, s.w, s.h);
        return n;
    }
};

// openbox for the cases that want a window manager, gone after them.
class WindowManager {
public:
    // With wanted false nothing starts: pid_ stays 0, running() stays false and the destructor has
    // nothing to undo.
    explicit WindowManager(bool wanted) {
        if (!wanted) return;
        char* argv[] = {const_cast<char*>("openbox"), const_cast<char*>("--sm-disable"), nullptr};
        // posix_spawnp returns an error number on failure and may leave the pid undefined. It is
        // set back to 0 so that the destructor does not signal some other process.
        if (posix_spawnp(&pid_, "openbox", nullptr, nullptr, argv, environ) != 0) {
            pid_ = 0;
            return;
        }
        // ready once it names its check window on the root
        XConnection x;
        Atom check = XInternAtom(x.d, "_NET_SUPPORTING_WM_CHECK", False);
        // At most 100 tries 0.05 s apart, about five seconds. After that running() stays false and
        // the fixture skips the case.
        for (int i = 0; i < 100 && !running_; ++i) {
            Atom type;
            int format;
            unsigned long n = 0, after;
            unsigned char* data = nullptr;
            XGetWindowProperty(x.d, x.root(), check, 0, 1, False, XA_WINDOW, &type, &format, &n, &after, &data);
            // A missing property leaves n at 0, so the loop goes on until exactly one window id is
            // there.
            running_ = data && n == 1;
            if (data) XFree(data);
            if (!running_) sleep_s(0.05);
        }
    }
    ~WindowManager() {
        if (!pid_) return;
        kill(pid_, SIGTERM);
        // Reaps the child and makes sure it has ended before its property is removed, so it cannot
        // write there afterwards.
        waitpid(pid_, nullptr, 0);
        // its properties go with it, or the next case would see a stale one
        XConnection x;
        XDeleteProperty(x.d, x.root(), XInternAtom(x.d, "_NET_SUPPORTING_WM_CHECK", False));
        // Waits until the server has handled the deletion, so that the next case's first look at
        // the root finds nothing.
        XSync(x.d, False);
    }
    bool running() const { return running_; }

private:
    // 0 means no process to stop.
    pid_t pid_ = 0;
    bool running_ = false;
};

// The window host's window, asked from the program's side (SDL's thread).
Window our_window() {
    // SDL numbers its windows from 1 and offers no list of them, so the low ids are tried in turn.
    // The result is 0 when none of them is an X11 window.
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) {
            SDL_SysWMinfo info;
            // SDL reads the version from the struct before filling it in; without it the call
            // fails.
            SDL_VERSION(&info.version);
            if (SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11) return info.info.x11.window;
        }
    return 0;
}

// The cases run on while their window is away, unless they are about being
// away: a window manager that takes the focus at the wrong moment would
// otherwise pause a program that waits for the next click forever.
int run(std::vector<std::string> words, int (*program)(int, char**), host::WhenAway away = host::WhenAway::run_on) {
    words.insert(words.begin(), "windowcheck");
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return host::run(int(words.size()), argv.data(), "C:\\BIN", program, nullptr, away);
}

// Fills mode 13h's 320 by 200 = 64000 pixels with colour 1, set to the brightest red. The DAC
// takes 6 bits a channel, so 63 is full and shows on the screen as the 0xFF0000 that look()
// counts.
void red_picture() {
    REGS r{};
    r.x.ax = 0x13;
    int86(0x10, &r, &r);
    // Selects palette entry 1; the three writes to 0x3C9 that follow are its red, green and blue,
    // in that order.
    outp(0x3C8, 1);
    for (byte c : {63, 0, 0}) outp(0x3C9, c);
    for (dword a = 0; a < 64000; ++a) vmem_write(word(a), 1);
}

// Queues a key press with no release. The event waits in SDL's queue, so callers let machine time
// pass before they look for its effect.
void push_key(SDL_Keycode sym, SDL_Scancode scan, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// One call of the DOS mouse driver, with the function number in ax: 0 resets, 3 reads the buttons
// into bx and the position into cx and dx, 4 places the pointer, 7 and 8 set the horizontal and
// vertical range.
REGS mouse(word ax, word bx = 0, word cx = 0, word dx = 0) {
    REGS r{};
    r.x.ax = ax, r.x.bx = bx, r.x.cx = cx, r.x.dx = dx;
    int86(0x33, &r, &r);
    return r;
}

// A case of its own: its settings and pictures, and openbox when asked.
class Desk : public ::testing::Test {
protected:
    // Set by start() and removed with all its contents in TearDown().
    fs::path dir;
    void start(bool window_manager) {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
        // Xvfb starts afresh when its last client leaves, dropping whoever
        // comes meanwhile: one client stays from the first case to the end
        static XConnection hold;
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name holds a slash, as in "Name/openbox"; left in, it would make
        // a nested directory.
        for (char& c : name) c = c == '/' ? '_' : c;
        // The process id keeps test processes running at the same time out of each other's
        // directories.
        dir = fs::temp_directory_path() / ("window_player_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Settings and screenshots go under these two, so they must be set before the host runs;
        // otherwise a case would read and change the user's own.
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        wm = std::make_unique<WindowManager>(window_manager);
        if (window_manager && !wm->running()) GTEST_SKIP() << "openbox did not start";
    }
    void SetUp() override { start(false); }
    void TearDown() override {
        // Stops openbox here, so it is gone before the next case's SetUp().
        wm.reset();
        fs::remove_all(dir);
    }
    std::unique_ptr<WindowManager> wm;
};

// The cases a window manager changes: with none, and under openbox.
class Player : public Desk, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { start(GetParam()); }
};

// The parameter's name ends the test's name, so a failure report tells which of the two desks it
// was.
INSTANTIATE_TEST_SUITE_P(WindowManager, Player, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "openbox" : "none"; });

// ---- no lost click ----

// Ten clicks as xdotool sends them, press and release at once, each
// between two reads of the mouse; presses are counted as the game counts
// shots (a new press of the left button).
bool live = true;
// held_after is -1 until a run has finished; 0 then means no button was left down.
int shots = 0, held_after = -1;
// Runs once live and once as a replay. The replay skips xdotool but makes the same delays and
// mouse reads, so that recorded input meets the same sequence of reads.
int clicker(int, char**) {
    mouse(0x00);
    // Sets the range to 0-639 by 0-399 in place of the one the reset leaves.
    mouse(0x07, 0, 0, 639);
    mouse(0x08, 0, 0, 399);
    dos::delay(300);
    Window w = live ? our_window() : 0;
    std::string click = "xdotool mousemove --window " + std::to_string(w) + " 320 240 click 1 >/dev/null 2>&1";
    shots = 0;
    word last = 0;
    for (int i = 0; i < 10; ++i) {
        // A status other than 0 fails the case's ASSERT on run(), so a missing xdotool is not
        // taken for lost clicks.
        if (live && std::system(click.c_str()) != 0) return 3;
        // both events are in the X server before the next frame's read
        for (int f = 0; f < (i == 9 ? 40 : 6); ++f) {
            // Six reads of 15 ms give each click 90 ms; the last one gets forty, 600 ms, so that a
            // late release still arrives before held_after is taken.
            dos::delay(15);
            word b = mouse(0x03).x.bx;
            // Counts the change from up to down: reads of 0, 1, 1, 0 make one shot, however long
            // the button is seen held.
            shots += (b & 1) && !(last & 1);
            last = b;
        }
    }
    held_after = last;
    return 0;
}

TEST_P(Player, InstantClicksEachFireOnceAndTheRecordingReplaysThem) {
    std::string script = (dir / "clicks.script").string();
    live = true;
    ASSERT_EQ(run({"--nosound", "--scale=2", "--record=" + script}, clicker), 0);
    EXPECT_EQ(shots, 10) << "one shot a click, not zero and not two";
    EXPECT_EQ(held_after, 0) << "released after";
    std::ifstream in(script);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    std::size_t presses = 0;
    // Counts the lines ending in " L", the left presses. Stepping one past each match keeps find()
    // from returning the same one again.
    for (std::size_t at = 0; (at = text.find(" L\n", at)) != std::string::npos; ++at) ++presses;
    EXPECT_EQ(presses, 10u) << text;

    // From here shots and held_after come from the second run, since clicker sets both afresh.
    live = false;
    ASSERT_EQ(run({"--headless", "--play=" + script}, clicker), 0);
    EXPECT_EQ(shots, 10) << "the replay plays the same clicks";
}

// ---- every way a window ends ----

bool handler_ran = false;
void note_exit() { handler_ran = true; }
// Written by the program's thread and polled by a helper thread, hence atomic. A value other than
// 0 also tells the helper that the window is open.
std::atomic<Window> window_seen{0};
// Has no return of its own: the loop over getch() ends only when the machine ends the program,
// which is what the cases using it are about.
int wait_for_keys(int, char**) {
    dos::atexit(note_exit);
    red_picture();
    window_seen = our_window();
    for (;;) dos::getch();
}

// xdotool windowclose: the window destroyed under the program.
TEST_P(Player, ADestroyedWindowEndsTheProgramCleanly) {
    // Both variants of the case can run in one process, so what the earlier one left must be
    // cleared before the helper thread starts polling.
    handler_ran = false;
    window_seen = 0;
    std::thread closer([] {
        // Waits up to 200 times 0.02 s, four seconds, for the window; the 0.3 s after it lets the
        // program settle into waiting for a key.
        for (int i = 0; i < 200 && !window_seen; ++i) sleep_s(0.02);
        sleep_s(0.3);
        XConnection x;
        XDestroyWindow(x.d, window_seen);
        XSync(x.d, False);
    });
    testing::internal::CaptureStderr();
    auto t = steady_clock::now();
    int code = run({"--nosound", "--scale=2", "--seconds=20"}, wait_for_keys);
    std::string err = testing::internal::GetCapturedStderr();
    closer.join();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(handler_ran) << "the program's exit handlers ran";
    EXPECT_EQ(err.find("X Error"), std::string::npos) << err;
    EXPECT_EQ(err.find("refused"), std::string::npos) << err;
    // Well below the 20 seconds of --seconds, so a run ended by that limit does not pass for one
    // ended by the lost window.
    EXPECT_LT(seconds_since(t), 5.0);
}

// xdotool windowkill: the server drops the connection.
TEST_P(Player, ALostDisplayIsOneLineAndStatusOne) {
    // This style starts the test binary again for the child instead of only forking, so the child
    // does not inherit the parent's threads and X connection in mid-use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Here the host is expected to end the process itself, so the run happens in a child. The
    // pattern is anchored at both ends: any further line on stderr fails the case.
    EXPECT_EXIT(
        {
            std::thread killer([] {
                for (int i = 0; i < 200 && !window_seen; ++i) sleep_s(0.02);
                sleep_s(0.3);
                XConnection x;
                // Closes the whole connection of the client that made the window, not just the
                // window, so SDL loses its display.
                XKillClient(x.d, window_seen);
                XSync(x.d, False);
            });
            killer.detach();
            run({"--nosound", "--scale=2", "--seconds=20"}, wait_for_keys);
        },
        ::testing::ExitedWithCode(1), "^machine: the connection to the display was lost: stopping\n$");
}

// ---- fullscreen, fit, screenshots, title and icon, pointer ----

struct Sight {
    // window is the inside of the window in root coordinates. The two pointer fields hold
    // SDL_ShowCursor's answer, with -1 for not asked.
    SDL_Rect window, screen;
    long red = 0;
    int system_pointer_in_bar = -1, system_pointer_on_picture = -1;
};
Sight full, back;
// sight_png is a prefix for toggle_twice, which adds its own endings, but a whole file name for
// look_once.
std::string shots_dir, sight_png;

// Needs the window open, so programs call it before they return. It counts red over the whole
// screen, not just inside the window.
Sight look(const std::string& png) {
    Sight s;
    XConnection x;
    s.window = x.place(our_window());
    s.screen = x.screen();
    s.red = x.count(0xFF0000, png);
    return s;
}

// Queues a motion event in window coordinates; the X server's own pointer stays where it is. The
// delay lets the host take the event.
void move_pointer(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y;
    SDL_PushEvent(&e);
    dos::delay(50);
}

// Frames pass until the window has the width wanted (three seconds at most:
// a window manager on a busy machine takes its time), and a little more
// for the picture.
void until_width(int w) {
    // Running out of tries is not reported here; the width checks in the test show it.
    for (int i = 0; i < 60; ++i) {
        XConnection x;
        if (x.place(our_window()).w == w) break;
        dos::delay(50);
    }
    dos::delay(200);
}

int toggle_twice(int, char**) {
    red_picture();
    dos::delay(300);
    push_key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    until_width(1280);
    full = look(sight_png.empty() ? "" : sight_png + "-fullscreen.png");
    // 4:3 on 1280 by 1024: black bars above and below
    move_pointer(full.screen.w / 2, 5);
    // Row 5 lies in the upper bar: a picture 1280 wide is 960 high, which leaves (1024 - 960) / 2
    // = 32 black rows above it.
    full.system_pointer_in_bar = SDL_ShowCursor(SDL_QUERY);
    move_pointer(full.screen.w / 2, full.screen.h / 2);
    full.system_pointer_on_picture = SDL_ShowCursor(SDL_QUERY);
    // Queued ahead of the Alt+Enter that follows, so the screenshot is asked for while the window
    // is still fullscreen.
    push_key(SDLK_F12, SDL_SCANCODE_F12, 0);
    push_key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    until_width(640);
    back = look(sight_png.empty() ? "" : sight_png + "-back.png");
    return 0;
}

TEST_P(Player, FullscreenAndBackShowTheWholePictureEachTime) {
    sight_png = std::string("window-") + (GetParam() ? "openbox" : "no-wm");
    shots_dir = (dir / "shots").string();
    ASSERT_EQ(run({"--nosound", "--scale=2", "--captures=" + shots_dir}, toggle_twice), 0);
    ASSERT_EQ(full.screen.w, 1280) << "with_x_server.sh \"-screen 0 1280x1024x24\"";
    EXPECT_EQ(full.window.w, full.screen.w);
    EXPECT_EQ(full.window.h, full.screen.h);
    // the 4:3 picture across the whole width, not a corner of it
    EXPECT_GT(full.red, 1280L * 960 * 98 / 100);
    EXPECT_EQ(full.system_pointer_in_bar, SDL_ENABLE) << "the system pointer shows over the black bars";
    EXPECT_EQ(full.system_pointer_on_picture, SDL_DISABLE) << "the game draws its own";
    EXPECT_EQ(back.window.w, 640);
    EXPECT_EQ(back.window.h, 480);
    EXPECT_EQ(back.red, 640L * 480);
    // F12 while fullscreen: the picture as seen, whatever the window
    ASSERT_TRUE(fs::exists(fs::path(shots_dir) / "windowcheck-0001.png"));
    std::ifstream png(fs::path(shots_dir) / "windowcheck-0001.png", std::ios::binary);
    unsigned char head[24];
    png.read(reinterpret_cast<char*>(head), 24);
    auto be = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    EXPECT_EQ(be(16), 1600);
    EXPECT_EQ(be(20), 1200);
}

std::string title_seen;
std::pair<long, long> icon_seen;
int look_once(int, char**) {
    red_picture();
    dos::delay(500);
    XConnection x;
    Window w = our_window();
    back = look(sight_png);
    title_seen = x.title(w);
    icon_seen = x.icon_size(w);
    return 0;
}

TEST_P(Player, ATooLargeScaleOpensTheLargestWindowThatFitsOnTheScreen) {
    testing::internal::CaptureStderr();
    sight_png = std::string("window-") + (GetParam() ? "openbox" : "no-wm") + "-scale16.png";
    // A step of scale is 320 by 240, so 16 would need 5120 by 3840.
    ASSERT_EQ(run({"--nosound", "--scale=16"}, look_once), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("--scale=16 does not fit the 1280x1024 desktop: using --scale="), std::string::npos) << err;
    const SDL_Rect& w = back.window;
    EXPECT_GE(w.x, 0);
    EXPECT_GE(w.y, GetParam() ? 1 : 0) << "a title bar above it, on the screen";
    EXPECT_LE(w.x + w.w, back.screen.w);
    EXPECT_LE(w.y + w.h, back.screen.h);
    EXPECT_EQ(w.w % 320, 0);
    EXPECT_EQ(w.h * 4, w.w * 3);
    // On 1280 by 1024, scale 4 is 1280 by 960 and scale 3 is 960 by 720. The bound accepts either,
    // as a frame and title bar can rule out the larger.
    EXPECT_GE(w.w, 960) << "the largest that fits";
    EXPECT_EQ(title_seen, "Brumelt - windowcheck");
    EXPECT_EQ(icon_seen, (std::pair<long, long>{64, 64})) << "the marmot of the game's own pictures";
}

TEST_F(Desk, AStationsWindowSaysWhichStationItIs) {
    sight_png = "window-station.png";
    ASSERT_EQ(run({"--nosound", "--station=2"}, look_once), 0);
    EXPECT_EQ(title_seen, "Brumelt - windowcheck - station 2");
}

int one_shot(int, char**) {
    red_picture();
    dos::delay(100);
    push_key(SDLK_F12, SDL_SCANCODE_F12, 0);
    dos::delay(100);
    return 0;
}

// Both runs share the case's data directory, so the second finds windowcheck-0001.png there and
// must take 0002.
TEST_F(Desk, EachRunsScreenshotsTakeTheNextFreeNumber) {
    fs::path pictures = dir / "data" / "brumelt" / "captures";
    for (int i = 0; i < 2; ++i) {
        testing::internal::CaptureStderr();
        ASSERT_EQ(run({"--nosound", "--scale=1"}, one_shot), 0);
        std::string err = testing::internal::GetCapturedStderr();
        fs::path file = pictures / ("windowcheck-000" + std::to_string(i + 1) + ".png");
        EXPECT_NE(err.find("machine: saved " + file.string() + "\n"), std::string::npos) << err;
        EXPECT_TRUE(fs::exists(file));
    }
}

// ---- pause when away ----

struct Away {
    // real is in seconds of the steady clock, calendar in whole seconds of the machine's own time.
    double real = 0;
    bool paused_title = false;
    long calendar = 0;
};
Away away;
bool away_with_wm = false;
// The helper takes the window away after 0.3 s, reads the title a second later and brings the
// window back two seconds after that. Meanwhile the program sits in one delay of 1500 ms, which
// stretches if the machine's clock stops.
int sit_through_absence(int, char**) {
    red_picture();
    dos::delay(300);
    Window w = our_window();
    std::atomic<bool> titled{false};
    std::thread other([w, &titled] {
        sleep_s(0.3);
        XConnection x;
        if (away_with_wm) {
            XIconifyWindow(x.d, w, DefaultScreen(x.d));
        } else {
            // Without a window manager nobody acts on a request to iconify, so the window loses
            // the keyboard focus instead.
            XSetInputFocus(x.d, None, RevertToNone, CurrentTime);
        }
        XSync(x.d, False);
        sleep_s(1.0);
        titled = x.title(w).find("(paused)") != std::string::npos;
        sleep_s(2.0);
        if (away_with_wm) {
            XMapRaised(x.d, w);
            XSync(x.d, False);
            // X refuses the focus to a window that is not yet viewable, so the window manager gets
            // a moment to bring it back.
            sleep_s(0.2);
        }
        XSetInputFocus(x.d, w, RevertToNone, CurrentTime);
        XSync(x.d, False);
    });
    auto t = steady_clock::now();
    long c = dos::time(nullptr);
    dos::delay(1500);
    // Taken before the join: the helper needs over three seconds in either mode and would hide the
    // difference.
    away.real = seconds_since(t);
    away.calendar = dos::time(nullptr) - c;
    // The helper holds a reference to titled, a local, so it must end before this function returns
    // and before the result is read.
    other.join();
    away.paused_title = titled;
    return 0;
}

TEST_P(Player, TheClockStopsWhileTheWindowIsAway) {
    away_with_wm = GetParam();
    ASSERT_EQ(run({"--nosound", "--scale=2"}, sit_through_absence, host::WhenAway::pause), 0);
    // 1.5 s of the machine's time around 3 s away
    EXPECT_GE(away.real, 3.9);
    EXPECT_LE(away.calendar, 2) << "the calendar waited too";
    EXPECT_TRUE(away.paused_title) << "the title says so";

    ASSERT_EQ(run({"--nosound", "--scale=2", "--no-pause"}, sit_through_absence, host::WhenAway::pause), 0);
    EXPECT_LT(away.real, 3.0) << "--no-pause runs on";
    EXPECT_FALSE(away.paused_title);

    // the network program's rule: the other stations do not wait for this one
    ASSERT_EQ(run({"--nosound", "--scale=2"}, sit_through_absence, host::WhenAway::run_on), 0);
    EXPECT_LT(away.real, 3.0) << "a program that runs on while away";
    EXPECT_GE(away.calendar, 1) << "its calendar too";
    EXPECT_FALSE(away.paused_title);
}

// ---- settings that stay ----

SDL_Rect opened;
// Returns while still fullscreen, so that this is the state the host has to remember.
int fullscreen_on(int, char**) {
    dos::delay(200);
    push_key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    dos::delay(300);
    return 0;
}
int note_window(int, char**) {
    dos::delay(300);
    opened = look("").window;
    return 0;
}

TEST_F(Desk, TheWindowComesBackAsItWasLeftUnlessTheCommandLineSaysOtherwise) {
    // The three runs share one config directory: this one leaves the settings, the next takes all
    // from them, and the last overrides them.
    ASSERT_EQ(run({"--nosound", "--scale=2"}, fullscreen_on), 0);
    std::ifstream in(dir / "config" / "brumelt" / "settings.conf");
    std::string text{std::istreambuf_iterator<char>(in), {}};
    // The windowed size is kept although the run ended fullscreen, so --windowed has a size to go
    // back to.
    EXPECT_NE(text.find("window = 640x480\n"), std::string::npos) << text;
    EXPECT_NE(text.find("fullscreen = yes\n"), std::string::npos) << text;
    EXPECT_NE(text.find("sound = no\n"), std::string::npos) << text;
    testing::internal::CaptureStderr();
    ASSERT_EQ(run({}, note_window), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(opened.w, 1280) << "fullscreen, as left";
    EXPECT_NE(err.find("no sound, as " + (dir / "config" / "brumelt" / "settings.conf").string()), std::string::npos)
        << "a remembered --nosound is said: " << err;
    testing::internal::CaptureStderr();
    ASSERT_EQ(run({"--windowed", "--nosound"}, note_window), 0);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("no sound, as"), std::string::npos) << "not when the command line asks for it: " << err;
    EXPECT_EQ(opened.w, 640) << "the command line wins; the size as left";
    EXPECT_EQ(opened.h, 480);
}

// ---- sound ----

bool sound_opened = false;
// The callback writes silence; what counts is whether the device opened, kept for the case to
// read.
int open_the_sound(int, char**) {
    sound_opened = pc::audio_open(22050, 512, [](std::int8_t* out, int n) { std::fill(out, out + n, 0); });
    return 0;
}

TEST_F(Desk, SoundThatCannotOpenIsOneLineOfOurs) {
    // Names the driver outright, so that SDL does not fall back to another when ALSA has no
    // device. It is unset after the run, or later cases would inherit it.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    testing::internal::CaptureStderr();
    const int code = run({"--sound", "--scale=2"}, open_the_sound);
    std::string err = testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(code, 0);
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << "no page of the sound library's own: " << err;
    // On a machine with a working device there is no message to expect, and the check above for
    // ALSA's own output is the one that counts.
    if (!sound_opened) {
        EXPECT_NE(err.find("machine: no sound device ("), std::string::npos) << err;
    }
}

// ---- a game controller beside the mouse ----

struct Pad {
    int x0 = 0, x_start = 0, x_leaning = 0, frames_leaning = 0, x_half = 0, frames_half = 0, x_resting = 0,
        buttons_a = -1, buttons_b = -1, after_unplug = -1;
    std::string keys;
    int mouse_x = -1;
};
Pad pad;
int play_with_a_pad(int, char**) {
    mouse(0x00);
    mouse(0x07, 0, 0, 639);
    mouse(0x08, 0, 0, 399);
    mouse(0x04, 0, 320, 200);
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) return 3;
    SDL_Joystick* j = SDL_JoystickOpen(index);
    dos::delay(100);  // plugged in while the game runs
    pad.x0 = mouse(0x03).x.cx;
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // however late the lean is seen on a busy computer, the travel is
    // measured from then, against the frames that passed
    for (int i = 0; i < 700 && mouse(0x03).x.cx == pad.x0; ++i) dos::delay(15);
    pad.x_start = mouse(0x03).x.cx;
    const std::uint64_t from = pc::frame_count();
    dos::delay(250);
    pad.x_leaning = mouse(0x03).x.cx;
    pad.frames_leaning = int(pc::frame_count() - from);
    // half way past the dead zone: a quarter of the speed; measured from the
    // first frame that steps at most half the full lean's step
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 19333);
    for (int i = 0, x = mouse(0x03).x.cx, was = -100; i < 700 && x - was > 4; ++i) {
        was = x;
        dos::delay(15);
        x = mouse(0x03).x.cx;
    }
    const int half_from = mouse(0x03).x.cx;
    const std::uint64_t half_frame = pc::frame_count();
    dos::delay(250);
    pad.x_half = mouse(0x03).x.cx - half_from;
    pad.frames_half = int(pc::frame_count() - half_frame);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    dos::delay(50);
    int rest = mouse(0x03).x.cx;
    dos::delay(500);
    pad.x_resting = mouse(0x03).x.cx - rest;
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    dos::delay(50);
    pad.buttons_a = mouse(0x03).x.bx;
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_B, 1);
    dos::delay(50);
    pad.buttons_b = mouse(0x03).x.bx;
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 1);
    dos::delay(50);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 0);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_BACK, 1);
    dos::delay(50);
    while (dos::kbhit()) pad.keys += std::to_string(dos::getch()) + " ";
    SDL_JoystickClose(j);
    SDL_JoystickDetachVirtual(index);
    dos::delay(50);
    pad.after_unplug = mouse(0x03).x.bx;  // B held when it went
    move_pointer(160, 120);               // a quarter of the 640 by 480 window
    pad.mouse_x = mouse(0x03).x.cx;
    return 0;
}

TEST_F(Desk, AGameControllerAimsAndFiresBesideTheMouse) {
    ASSERT_EQ(run({"--nosound", "--scale=2"}, play_with_a_pad), 0);
    EXPECT_GT(pad.x_start, pad.x0) << "the lean was seen";
    // full lean: 1.2 picture heights a second, 0.9 widths of the 640 units
    const double per_frame = 0.9 * 640 / 70.086;
    ASSERT_GT(pad.frames_leaning, 10);
    EXPECT_NEAR(pad.x_leaning - pad.x_start, per_frame * pad.frames_leaning, per_frame + 1)
        << pad.frames_leaning << " frames from " << pad.x_start << " to " << pad.x_leaning;
    ASSERT_GT(pad.frames_half, 10);
    EXPECT_NEAR(pad.x_half, per_frame / 4 * pad.frames_half, per_frame / 4 + 1) << pad.frames_half << " frames";
    EXPECT_EQ(pad.x_resting, 0) << "no drift inside the dead zone";
    EXPECT_EQ(pad.buttons_a, 1) << "south: the left button";
    EXPECT_EQ(pad.buttons_b, 2) << "east: the right button";
    EXPECT_EQ(pad.keys, "13 27 ") << "Start: Enter, Back: Escape";
    EXPECT_EQ(pad.after_unplug, 0) << "a controller unplugged lets go";
    EXPECT_EQ(pad.mouse_x, 160) << "the mouse still works";
}

// ---- the pointer captured on request ----

struct Grab {
    // relative and released hold SDL's relative mouse mode before and after Ctrl+F10, with -1 for
    // not asked; moved is in mouse driver units.
    int relative = -1, released = -1, moved = 0;
};
Grab grab;
int captured(int, char**) {
    mouse(0x00);
    dos::delay(100);
    grab.relative = SDL_GetRelativeMouseMode();
    int x0 = mouse(0x03).x.cx;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // Only the relative part is set; the absolute position stays 0, so a host that went by it
    // would not give the expected 48.
    e.motion.xrel = 48;  // a tenth of the 480 rows
    SDL_PushEvent(&e);
    dos::delay(50);
    grab.moved = mouse(0x03).x.cx - x0;
    push_key(SDLK_F10, SDL_SCANCODE_F10, KMOD_LCTRL);
    dos::delay(50);
    grab.released = SDL_GetRelativeMouseMode();
    return 0;
}

TEST_F(Desk, ACapturedPointerMovesByRelativeMotionUntilCtrlF10) {
    ASSERT_EQ(run({"--nosound", "--scale=2", "--grab"}, captured), 0);
    EXPECT_EQ(grab.relative, SDL_TRUE);
    // a tenth of the picture's height is 0.075 of its width: 48 of 640 units
    EXPECT_EQ(grab.moved, 48);
    EXPECT_EQ(grab.released, SDL_FALSE);
}

}  // namespace
