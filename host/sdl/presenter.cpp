#include "presenter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "pc/machine/machine.h"
#include "x11_display.h"

namespace host {
namespace {

// Mesa draws OpenGL on the processor under these names; SDL's own software
// renderer is the processor too.
bool drawn_by_processor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // When in doubt the answer is false, which keeps the renderer.
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (std::strcmp(info.name, "software") == 0) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return false;
    constexpr unsigned int gl_renderer = 0x1F01;
    const char* name = reinterpret_cast<const char*>(get_string(gl_renderer));
    if (!name) return false;
    // Matched as substrings, since the driver's string can carry more than the name.
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "lavapipe"})
        if (std::strstr(name, soft)) return true;
    return false;
}

// A graphics card the window's OpenGL could draw on: the X server lends
// one (DRI), or, for another video driver, the system has a render node.
bool graphics_card_reachable(SDL_Window* window) {
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") return x11::direct_rendering(window);
    std::error_code e;
    for (const auto& node : std::filesystem::directory_iterator("/dev/dri", e))
        if (node.path().filename().string().starts_with("renderD")) return true;
    return false;
}

}  // namespace

bool worth_a_renderer(const char* render_driver, bool graphics_card) {
    if (render_driver && *render_driver) return std::string_view(render_driver) != "software";
    return graphics_card;
}

Presenter::~Presenter() {
    // Textures go first: destroying the renderer frees its textures, and their pointers would then
    // be stale.
    if (sharp_) SDL_DestroyTexture(sharp_);
    if (picture_) SDL_DestroyTexture(picture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

bool Presenter::open(SDL_Window* window) {
    window_ = window;
    // The window's framebuffer is the X server's own (shared memory), never
    // a texture of a renderer made for it: set before any renderer, since
    // SDL's software renderer draws into that framebuffer too.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a graphics card, OpenGL is not even loaded (its software
    // rasteriser alone takes longer to load than the window to open).
    if (worth_a_renderer(SDL_GetHint(SDL_HINT_RENDER_DRIVER), graphics_card_reachable(window)))
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ && drawn_by_processor(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_ && !SDL_GetWindowSurface(window)) return false;
    SDL_DisplayMode mode;
    int hz = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    refresh_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
    return true;
}

void Presenter::output_size(int& w, int& h) const {
    if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    } else {
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    }
}

// A picture that changed, or a window that did, in a display refresh of its
// own; a change kept back is drawn at the next retrace.
bool Presenter::due() {
    const std::uint64_t version = pc::picture_version();
    if (shown_once_ && version == shown_version_ && !window_changed_) return false;
    // Whole refresh periods since epoch_: at 60 Hz, 20 ms and 30 ms both give 1, so the second is
    // refused. Refusing leaves shown_version_ alone, and the change stays pending.
    const std::int64_t refresh = (Clock::now() - epoch_) / refresh_;
    if (refresh == shown_refresh_) return false;
    shown_refresh_ = refresh;
    shown_version_ = version;
    shown_once_ = true;
    return true;
}

void Presenter::frame() {
    if (!due()) return;
    if (renderer_) {
        draw_rendered();
    } else {
        draw_framebuffer();
    }
    // Cleared after drawing, because draw_framebuffer reads it.
    window_changed_ = false;
}

void Presenter::place(int w, int h, int out_w, int out_h) {
    double aspect = aspect_ ? 4.0 / 3.0 : double(w) / h;
    int dw = out_w, dh = int(std::lround(out_w / aspect));
    // Full width is tried first, then full height if that is too tall: 4:3 in 1920 by 1080 would
    // need 1440 rows, so it becomes 1440 by 1080 at x = 240.
    if (dh > out_h) dh = out_h, dw = int(std::lround(out_h * aspect));
    shown_ = {(out_w - dw) / 2, (out_h - dh) / 2, dw, dh};
}

// Nearest-neighbour up to the sharp factor, then a smooth pass down to the
// window, both on the graphics card.
void Presenter::draw_rendered() {
    int w, h;
    pc::displayed_rgb32(rgb_, w, h);
    if (w != picture_w_ || h != picture_h_) {
        if (picture_) SDL_DestroyTexture(picture_);
        picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
        picture_w_ = w, picture_h_ = h;
        // The factor is at least 1, so 0 forces sharp_ to be made again at the new picture size
        // even if the factor comes out the same.
        k_ = 0;
    }
    SDL_UpdateTexture(picture_, nullptr, rgb_.data(), w * 4);
    int out_w, out_h;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    place(w, h, out_w, out_h);
    // 320 by 200 shown at 1440 by 1080 needs 4.5 and 5.4, rounded up to 5 and 6; the larger, 6,
    // gives a 1920 by 1200 texture, so the smooth pass does not enlarge.
    int want = sharp_factor(w, h, shown_.w, shown_.h);
    if (want != k_) {
        if (sharp_) SDL_DestroyTexture(sharp_);
        sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w * want, h * want);
        SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
        k_ = want;
    }
    SDL_SetRenderTarget(renderer_, sharp_);
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Needed for each picture, as the back buffer's contents are not kept after a present; this
    // blackens the borders.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, sharp_, nullptr, &shown_);
    SDL_RenderPresent(renderer_);
}

// The same picture in one pass of the processor, straight into the
// window's framebuffer; only the picture's rectangle goes to the screen
// unless the window changed.
void Presenter::draw_framebuffer() {
    // Fetched again for each picture, since resizing the window invalidates the surface.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const std::array<std::uint32_t, 256> colours = pc::displayed_colours();
    Picture in{nullptr, colours.data(), 0, 0};
    pc::displayed(indices_, in.w, in.h);
    // Taken only after displayed() has filled the vector, which may have moved its storage.
    in.indices = indices_.data();
    place(in.w, in.h, surface->w, surface->h);
    if (shown_.w <= 0 || shown_.h <= 0) return;
    if (window_changed_) SDL_FillRect(surface, nullptr, 0);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    auto* top_left = static_cast<std::uint8_t*>(surface->pixels) + std::size_t(shown_.y) * surface->pitch +
                     std::size_t(shown_.x) * surface->format->BytesPerPixel;
    const Uint32 format = surface->format->format;
    // Both formats keep red, green and blue in the same bits as the scaler's output, so it can
    // write in place. Other formats go through converted_. The scaler counts its pitch in pixels,
    // SDL in bytes.
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        scaler_.scale(in, reinterpret_cast<std::uint32_t*>(top_left), surface->pitch / 4, shown_.w, shown_.h);
    } else {
        converted_.resize(std::size_t(shown_.w) * shown_.h);
        scaler_.scale(in, converted_.data(), shown_.w, shown_.w, shown_.h);
        SDL_ConvertPixels(shown_.w, shown_.h, SDL_PIXELFORMAT_RGB888, converted_.data(), shown_.w * 4, format, top_left,
                          surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    // The borders were cleared as well, so the whole window has to be sent.
    if (window_changed_) {
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_UpdateWindowSurfaceRects(window_, &shown_, 1);
    }
}

}  // namespace host
