#include "window_host.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "pc/dos.h"
#include "pc/machine/cp437.h"
#include "pc/machine/machine.h"
#include "player_window.h"
#include "upsample.h"

namespace host {

using Clock = PlayerWindow::Clock;

namespace {

void alsa_said(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA prints a page of its own; our one line says it.
// The library stays loaded, so SDL's later load of it keeps the handler.
void quiet_alsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<int (*)(decltype(&alsa_said))>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(alsa_said);
}

}  // namespace

struct WindowHost::Impl {
    PlayerWindow window;
    std::string name;
    Clock::time_point started = Clock::now();

    SDL_AudioDeviceID audio = 0;
    pc::AudioPull pull;
    std::vector<std::int8_t> pulled;  // one device period at the machine's rate
    std::int8_t last_pulled = 0;

    Impl(const MachineOptions& options, const std::string& program, WindowSetup setup)
        : window(options, program, std::move(setup)), name(program) {}
    ~Impl() {
        if (audio) SDL_CloseAudioDevice(audio);
    }
    void pace();
    void pause_sound(bool paused) {
        if (audio) SDL_PauseAudioDevice(audio, paused ? 1 : 0);
    }
    static void audio_callback(void* self, Uint8* stream, int len);
};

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
    auto* impl = static_cast<Impl*>(self);
    const int n = std::min(len / 2, int(impl->pulled.size()));
    impl->pull(impl->pulled.data(), n);
    upsample_twice(impl->pulled.data(), n, reinterpret_cast<std::int8_t*>(stream), impl->last_pulled);
    std::fill(stream + 2 * n, stream + len, Uint8(0));  // a period longer than asked for: silence after
}

WindowHost::WindowHost(const MachineOptions& options, const std::string& program_name, WindowSetup setup)
    : ScriptedHost(options), impl_(std::make_unique<Impl>(options, program_name, std::move(setup))) {
    if (!impl_->window.open()) pc::set_display_available(false);
    if (recording()) impl_->window.record_to([this](const std::string& line) { record_line(line); });
}

void WindowHost::start(long calendar) {
    // the calendar seeds the programs' random generator: a replay needs it
    if (recording()) {
        record_line("# input of " + impl_->name + ", frame by frame");
        record_line("calendar " + std::to_string(calendar));
    }
    ScriptedHost::start(calendar);
    // real time starts with the program, not with the window's opening: the
    // opening's time is not made up by a fast first stretch
    impl_->started = Clock::now() - std::chrono::nanoseconds(pc::now_ns());
}

WindowHost::~WindowHost() = default;

void WindowHost::fatal_error(const std::string& screen) {
    if (!has_display() || isatty(STDIN_FILENO) || isatty(STDOUT_FILENO) || isatty(STDERR_FILENO)) return;
    impl_->window.show_error(impl_->name + " stopped", pc::cp437_to_utf8(screen));
}

bool WindowHost::has_display() const { return impl_->window.has_display(); }

void WindowHost::retrace(std::uint64_t frame) {
    if (impl_->window.showing())
        impl_->started += impl_->window.retrace(frame, [this](bool paused) { impl_->pause_sound(paused); });
    ScriptedHost::retrace(frame);
    impl_->pace();
    // the window closed: end as the program would, handlers and all
    if (impl_->window.take_close()) dos::exit(0);
}

// The device's period at twice the machine's rate: the longest that keeps a
// started sound within 30 ms of the device (tests/shell/device_check
// measures it); a shorter one wakes the sound server more often.
constexpr int device_period = 640;

// The machine's block size is its own: the device mixes a period at a time,
// pulling the mixer as the card's interrupt would.
bool WindowHost::audio_open(int rate, int, const pc::AudioPull& pull) {
    quiet_alsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "machine: no sound device (%s)\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 2 * rate;
    want.format = AUDIO_S8;
    want.channels = 1;
    want.samples = Uint16(device_period);
    want.callback = Impl::audio_callback;
    want.userdata = impl_.get();
    impl_->pull = pull;
    impl_->pulled.assign(device_period / 2, 0);
    impl_->last_pulled = 0;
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
