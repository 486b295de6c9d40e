#include "window_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "../keys.h"
#include "../png.h"
#include "pc/dos.h"
#include "pc/machine/machine.h"
#include "sdl_keys.h"

namespace host {

using Clock = std::chrono::steady_clock;

struct WindowHost::Impl {
    const MachineOptions& options;
    std::string name;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;  // the card's picture, one texel a pixel
    SDL_Texture* sharp = nullptr;    // the same, enlarged k times with hard edges
    int picture_w = 0, picture_h = 0, k = 0;
    SDL_Rect shown{};                // where the picture lands, in window pixels
    std::vector<std::uint32_t> rgb, rgb_shown;
    bool window_changed = true;  // resized, exposed: draw even an unchanged picture

    SDL_AudioDeviceID audio = 0;
    pc::AudioPull pull;

    Clock::time_point started = Clock::now();
    bool quit = false;
    int pointer_x = 0, pointer_y = 0, buttons = 0;  // the host pointer, window points
    int shots = 0;
    std::ofstream record;
    struct { int x = -1, y = -1, buttons = -1; } recorded;

    Impl(const MachineOptions& o, std::string program) : options(o), name(std::move(program)) {}
    ~Impl();
    bool open_window();
    void present();
    void pump(std::uint64_t frame);
    void key_down(const SDL_KeyboardEvent& key, std::uint64_t frame);
    void push_key(KeyCode code, std::uint64_t frame);
    void move_mouse(std::uint64_t frame);
    void pace();
    static void audio_callback(void* self, Uint8* stream, int len);
};

WindowHost::Impl::~Impl() {
    if (audio) SDL_CloseAudioDevice(audio);
    if (sharp) SDL_DestroyTexture(sharp);
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
}

bool WindowHost::Impl::open_window() {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "machine: no display available (%s): running without a picture\n", SDL_GetError());
        return false;
    }
    // SDL falls back to drivers that show nothing; only a player who asks
    // for one gets it
    std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "machine: no display available (no X or Wayland server): running without a picture\n");
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = 320 * options.scale, h = (options.aspect ? 240 : 200) * options.scale;
    window = SDL_CreateWindow("Brumelt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "machine: no display available (%s): running without a picture\n", SDL_GetError());
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);  // the programs draw their own
    return true;
}

// Nearest-neighbour up to the next whole multiple of the picture that
// covers the window, then a smooth pass down to the window: sharp pixels
// without uneven ones.
void WindowHost::Impl::present() {
    int w, h;
    pc::displayed_rgb32(rgb, w, h);
    // a still picture is not drawn again: an idle program costs no drawing
    if (rgb == rgb_shown && !window_changed) return;
    rgb_shown.swap(rgb);  // the next picture overwrites every pixel
    window_changed = false;
    if (w != picture_w || h != picture_h) {
        if (picture) SDL_DestroyTexture(picture);
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
        picture_w = w, picture_h = h;
        k = 0;
    }
    SDL_UpdateTexture(picture, nullptr, rgb_shown.data(), w * 4);

    int out_w, out_h;
    SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
    double aspect = options.aspect ? 4.0 / 3.0 : double(w) / h;
    int dw = out_w, dh = int(std::lround(out_w / aspect));
    if (dh > out_h) dh = out_h, dw = int(std::lround(out_h * aspect));
    shown = {(out_w - dw) / 2, (out_h - dh) / 2, dw, dh};

    int want = std::max({1, (dw + w - 1) / w, (dh + h - 1) / h});
    if (want != k) {
        if (sharp) SDL_DestroyTexture(sharp);
        sharp = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w * want, h * want);
        SDL_SetTextureScaleMode(sharp, SDL_ScaleModeLinear);
        k = want;
    }
    SDL_SetRenderTarget(renderer, sharp);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, sharp, nullptr, &shown);
    SDL_RenderPresent(renderer);
}

void WindowHost::Impl::key_down(const SDL_KeyboardEvent& key, std::uint64_t frame) {
    SDL_Keymod mod = SDL_Keymod(key.keysym.mod);
    if (key.keysym.sym == SDLK_RETURN && (mod & KMOD_ALT)) {
        if (!window || key.repeat) return;
        bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    if (key.keysym.sym == SDLK_F12) {
        if (key.repeat) return;
        char file[256];
        std::snprintf(file, sizeof file, "captures/%s-%04d.png", name.c_str(), ++shots);
        if (save_screen_png(file)) std::fprintf(stderr, "machine: saved %s\n", file);
        return;
    }
    if (auto code = named_key(key.keysym.scancode)) push_key(*code, frame);
}

void WindowHost::Impl::push_key(KeyCode code, std::uint64_t frame) {
    pc::key_push(code.ascii, code.scan);
    if (!record.is_open()) return;
    ScriptEvent e;
    e.kind = ScriptEvent::key;
    e.frame = frame;
    e.code = code;
    record << format_event(e) << '\n';
}

// The window maps onto the driver's whole range, whatever the range is.
void WindowHost::Impl::move_mouse(std::uint64_t frame) {
    if (!window || shown.w <= 0 || shown.h <= 0) return;
    int win_w, win_h, out_w, out_h;
    SDL_GetWindowSize(window, &win_w, &win_h);
    SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
    double px = pointer_x * double(out_w) / win_w, py = pointer_y * double(out_h) / win_h;
    double fx = std::clamp((px - shown.x) / shown.w, 0.0, 1.0);
    double fy = std::clamp((py - shown.y) / shown.h, 0.0, 1.0);
    int x_min, x_max, y_min, y_max;
    pc::mouse_range(x_min, x_max, y_min, y_max);
    int x = std::min(x_max, x_min + int(fx * (x_max - x_min + 1)));
    int y = std::min(y_max, y_min + int(fy * (y_max - y_min + 1)));
    pc::mouse_set(x, y, buttons);
    if (record.is_open() && (x != recorded.x || y != recorded.y || buttons != recorded.buttons)) {
        ScriptEvent e;
        e.kind = ScriptEvent::mouse;
        e.frame = frame;
        e.x = x, e.y = y, e.buttons = buttons;
        record << format_event(e) << '\n';
        recorded = {x, y, buttons};
    }
}

void WindowHost::Impl::pump(std::uint64_t frame) {
    bool mouse_moved = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT: window_changed = true; break;
        case SDL_KEYDOWN: key_down(e.key, frame); break;
        case SDL_TEXTINPUT:
            if (auto code = typed_key(e.text.text)) push_key(*code, frame);
            break;
        case SDL_MOUSEMOTION:
            pointer_x = e.motion.x, pointer_y = e.motion.y;
            mouse_moved = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int bit = e.button.button == SDL_BUTTON_LEFT    ? 1
                      : e.button.button == SDL_BUTTON_RIGHT ? 2
                      : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                              : 0;
            buttons = e.type == SDL_MOUSEBUTTONDOWN ? buttons | bit : buttons & ~bit;
            pointer_x = e.button.x, pointer_y = e.button.y;
            mouse_moved = true;
            break;
        }
        default: break;
        }
    }
    if (mouse_moved) move_mouse(frame);
}

// The virtual clock may run ahead of real time by nothing: sleep it off.
// A machine that fell behind (a slow stretch) does not race to catch up.
void WindowHost::Impl::pace() {
    auto due = started + std::chrono::nanoseconds(pc::now_ns());
    auto now = Clock::now();
    if (due > now) {
        std::this_thread::sleep_until(due);
    } else if (now - due > std::chrono::milliseconds(100)) {
        started += now - due;
    }
}

void WindowHost::Impl::audio_callback(void* self, Uint8* stream, int len) {
    static_cast<Impl*>(self)->pull(reinterpret_cast<std::int8_t*>(stream), len);
}

WindowHost::WindowHost(const MachineOptions& options, const std::string& program_name)
    : ScriptedHost(options), impl_(std::make_unique<Impl>(options, program_name)) {
    if (!impl_->open_window()) pc::set_display_available(false);
    if (!options.record.empty()) {
        impl_->record.open(options.record);
        if (!impl_->record) std::fprintf(stderr, "machine: cannot write %s\n", options.record.c_str());
    }
}

void WindowHost::start(long calendar) {
    // the calendar seeds the programs' random generator: a replay needs it
    if (impl_->record.is_open())
        impl_->record << "# input of " << impl_->name << ", frame by frame\ncalendar " << calendar << '\n';
    ScriptedHost::start(calendar);
}

WindowHost::~WindowHost() = default;

bool WindowHost::has_display() const { return impl_->renderer != nullptr; }

void WindowHost::retrace(std::uint64_t frame) {
    if (impl_->renderer) {
        impl_->present();
        impl_->pump(frame);
    }
    ScriptedHost::retrace(frame);
    impl_->pace();
    if (impl_->quit) {
        impl_->quit = false;
        dos::exit(0);  // the window closed: end as the program would, handlers and all
    }
}

bool WindowHost::audio_open(int rate, int block, const pc::AudioPull& pull) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "machine: no sound device (%s)\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_S8;
    want.channels = 1;
    want.samples = Uint16(block);
    want.callback = Impl::audio_callback;
    want.userdata = impl_.get();
    impl_->pull = pull;
    impl_->audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!impl_->audio) {
        std::fprintf(stderr, "machine: no sound device (%s)\n", SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(impl_->audio, 0);
    return true;
}

void WindowHost::audio_close() {
    if (!impl_->audio) return;
    SDL_CloseAudioDevice(impl_->audio);
    impl_->audio = 0;
}

}  // namespace host
