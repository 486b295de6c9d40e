#include "x11_display.h"

#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#if defined(BRUMELT_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define WITH_X11 1
#endif

namespace host::x11 {

#ifdef WITH_X11
namespace {

Display* display = nullptr;  // the watched window's, SDL's connection
Window watched = 0;
bool lost = false;
bool probing = false;  // errors expected while asking about another client's window
int told = 0;

int on_error(Display* display, XErrorEvent* e) {
    // Tested first, so that a BadWindow from a stale check window neither marks our window lost
    // nor uses up one of the three messages.
    if (probing) return 0;
    bool about_window = e->error_code == BadWindow || e->error_code == BadDrawable || e->error_code == BadMatch;
    if (watched && about_window && e->resourceid == watched) lost = true;
    // once the window is gone, whatever still names it fails: expected
    if (lost) return 0;
    if (told++ < 3) {
        char text[160];
        XGetErrorText(display, e->error_code, text, sizeof text);
        std::fprintf(stderr, "machine: the X server refused a request (%s); going on\n", text);
    }
    return 0;
}

int on_io_error(Display*) {
    // _Exit() runs no stdio cleanup, so buffered output has to be flushed here or it is lost.
    std::fflush(stdout);
    std::fputs("machine: the connection to the display was lost: stopping\n", stderr);
    std::_Exit(1);
}

Display* display_of(SDL_Window* window, Window* xwindow = nullptr) {
    if (!window) return nullptr;
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to know its layout, so it must be filled in before the
    // call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    if (xwindow) *xwindow = info.info.x11.window;
    return info.info.x11.display;
}

// The _NET_SUPPORTING_WM_CHECK window that 'from' names, or 0.
Window check_window(Display* d, Window from) {
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    probing = true;
    int status = XGetWindowProperty(d, from, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False, XA_WINDOW,
                                    &type, &format, &n, &after, &data);
    // Errors still on their way must reach on_error() before probing is cleared.
    XSync(d, False);
    probing = false;
    // Xlib hands format 32 items over as longs, 8 bytes each on 64-bit Linux, which is why the
    // data is read as a Window and not as a 32-bit integer.
    Window value = status == Success && data && n == 1 && format == 32 ? *reinterpret_cast<Window*>(data) : 0;
    if (data) XFree(data);
    return value;
}

// The window manager's check window, when one runs (EWMH): it names
// itself, which the stale property of one that has gone does not.
Window wm_check(Display* d) {
    Window w = check_window(d, DefaultRootWindow(d));
    return w && check_window(d, w) == w ? w : 0;
}

}  // namespace

void install_handlers() {
    // The driver name is null before video starts, and a string_view cannot be built from null.
    if (std::string_view(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") != "x11") return;
    XSetErrorHandler(on_error);
    XSetIOErrorHandler(on_io_error);
}

void watch(SDL_Window* window) {
    // Cleared first because display_of() leaves the id alone when it fails.
    watched = 0;
    lost = false;
    display = display_of(window, &watched);
    // SDL keeps these events off by default; handle() would see none.
    if (display) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void after_destroying() {
    if (display) XSync(display, False);
    display = nullptr;
    watched = 0;
}

void before_destroying_lost() {
    if (!lost || !display) return;
    XEvent e{};
    e.type = UnmapNotify;
    e.xunmap.display = display;
    e.xunmap.event = e.xunmap.window = watched;
    XPutBackEvent(display, &e);
}

bool window_lost() { return lost; }

void handle(const SDL_Event& e) {
    if (e.type != SDL_SYSWMEVENT || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && watched && x.xdestroywindow.window == watched) lost = true;
}

bool window_manager_running() {
    if (std::string_view(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") != "x11") return true;
    // before SDL has a window to name its connection by: one of our own
    Display* d = XOpenDisplay(nullptr);
    if (!d) return true;
    bool running = wm_check(d) != 0;
    XCloseDisplay(d);
    return running;
}

bool direct_rendering(SDL_Window* window) {
    Display* d = display_of(window);
    if (!d) return true;
    int opcode, event, error;
    return XQueryExtension(d, "DRI3", &opcode, &event, &error) || XQueryExtension(d, "DRI2", &opcode, &event, &error);
}

bool window_manager_fullscreen(SDL_Window* window) {
    Display* d = display_of(window);
    if (!d) return true;
    if (!wm_check(d)) return false;
    Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
    Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    bool found = false;
    // The length counts 32-bit units, so up to 4096 atoms are read.
    if (XGetWindowProperty(d, DefaultRootWindow(d), supported, 0, 4096, False, XA_ATOM, &type, &format, &n, &after,
                           &data) == Success &&
        data && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < n; ++i) found |= atoms[i] == fullscreen;
    }
    if (data) XFree(data);
    return found;
}

#else

void install_handlers() {}
void watch(SDL_Window*) {}
bool window_lost() { return false; }
void handle(const SDL_Event&) {}
void after_destroying() {
    if (display) XSync(display, False);
    display = nullptr;
    watched = 0;
}

void before_destroying_lost() {}
void after_destroying() {}
bool window_manager_running() { return true; }
bool direct_rendering(SDL_Window*) { return true; }
bool window_manager_fullscreen(SDL_Window*) { return true; }

#endif

}  // namespace host::x11
