// The card's picture in the window: sharp whole-number enlargement, then a
// smooth pass to the window's size (4:3 unless square pixels are asked
// for). On a real graphics card SDL's renderer does it; where OpenGL would
// itself be drawn by the processor, one pass of our own writes the window's
// framebuffer, and OpenGL is not loaded at all where the display lends no
// graphics card. A picture is drawn only when it changed or the window did,
// and at most once per display refresh.
#pragma once
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "smooth_scaler.h"

namespace host {

// Whether to ask SDL for a renderer at all: not where only the processor
// would draw it (no graphics card, or SDL_RENDER_DRIVER=software: our own
// pass is cheaper than SDL's software renderer); a renderer named in
// SDL_RENDER_DRIVER otherwise.
bool worth_a_renderer(const char* render_driver, bool graphics_card);

class Presenter {
public:
    explicit Presenter(bool aspect) : aspect_(aspect) {}
    ~Presenter();
    // Picks the way to draw into 'window'; false when there is none.
    bool open(SDL_Window* window);
    // Resized, exposed: the next frame draws even an unchanged picture.
    void window_changed() { window_changed_ = true; }
    // At a vertical retrace: the card's picture, if it is due.
    void frame();
    // Where the picture lands, in drawing pixels, and the drawing size.
    SDL_Rect shown() const { return shown_; }
    void output_size(int& w, int& h) const;

private:
    using Clock = std::chrono::steady_clock;
    bool due();
    void place(int w, int h, int out_w, int out_h);
    void draw_rendered();
    void draw_framebuffer();

    bool aspect_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // null: the window's framebuffer
    SDL_Texture* picture_ = nullptr;    // the card's picture, one texel a pixel
    SDL_Texture* sharp_ = nullptr;      // the same, enlarged k times with hard edges
    int picture_w_ = 0, picture_h_ = 0, k_ = 0;
    SDL_Rect shown_{};
    std::vector<std::uint32_t> rgb_, converted_;
    std::vector<std::uint8_t> indices_;
    SmoothScaler scaler_;

    bool window_changed_ = true;
    bool shown_once_ = false;
    std::uint64_t shown_version_ = 0;
    Clock::time_point epoch_ = Clock::now();
    Clock::duration refresh_{};
    std::int64_t shown_refresh_ = -1;  // the display refresh of the last present
};

}  // namespace host
