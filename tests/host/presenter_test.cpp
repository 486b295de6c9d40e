// Which way the window draws: a renderer is asked for only where a graphics
// card would draw it, or where the player names one.
#include <gtest/gtest.h>

#include "host/sdl/presenter.h"

namespace {

TEST(Presenter, AsksForARendererOnlyWhereAGraphicsCardWouldDrawIt) {
    struct Case {
        const char* render_driver;  // SDL_RENDER_DRIVER
        bool graphics_card;
        bool renderer;
    };
    const Case cases[] = {
        {nullptr, false, false},     // a virtual X server: the window's framebuffer, no OpenGL loaded
        {nullptr, true, true},       // a desktop with its card
        {"", false, false},          // set but empty: as unset
        {"", true, true},            //
        {"software", true, false},   // SDL's software renderer: our own pass instead
        {"software", false, false},  //
        {"opengl", false, true},     // a renderer the player names is tried
        {"opengles2", true, true},   //
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::worth_a_renderer(c.render_driver, c.graphics_card), c.renderer)
            << (c.render_driver ? c.render_driver : "(unset)") << (c.graphics_card ? ", a graphics card" : ", none");
}

}  // namespace
