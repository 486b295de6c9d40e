// Where the window host meets the X server beyond what SDL says: a window
// destroyed under the program or a connection lost ends it cleanly, not
// with Xlib's protocol dump, and whether a window manager can show a window
// fullscreen. Without X11 (another video driver, or built without Xlib)
// nothing is watched and a window manager is taken to be there.
#pragma once
#include <SDL.h>

namespace host::x11 {

// Right after SDL's video starts: Xlib's error handlers. An error about a
// window once it is gone marks it lost instead of ending the process; other
// errors are told in a line each (the first few); a lost connection is told
// in one line and ends the process with status 1.
void install_handlers();
// The window whose loss ends the program; null: none.
void watch(SDL_Window* window);
// The watched window was destroyed under the program (xdotool windowclose).
bool window_lost();
// Before SDL destroys a lost window: SDL waits for the window's unmapping,
// which a window that is gone never sends, so it is given one.
void before_destroying_lost();
// After SDL destroyed the window: the server's answers are taken in while
// our handlers are in place (SDL puts Xlib's own back as it quits, and the
// errors about a lost window would come to them).
void after_destroying();
// SDL_SYSWMEVENT: notes a DestroyNotify of the watched window.
void handle(const SDL_Event& e);
// A window manager that shows windows fullscreen on request (EWMH).
bool window_manager_fullscreen(SDL_Window* window);
// The X server lends its graphics card to clients (DRI3 or DRI2): without
// it OpenGL could only be drawn by the processor. True without X11.
bool direct_rendering(SDL_Window* window);
// Any window manager at all (one that decorates and places windows), on
// the display SDL's video opened.
bool window_manager_running();

}  // namespace host::x11
