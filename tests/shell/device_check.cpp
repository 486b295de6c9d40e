// Sound on a real device: clicks started through the sound kit play on the
// window host's SDL device; the device's monitor (the default recording
// source, set up by device_check.sh) is recorded in the same process on the
// same clock. Prints, for each click, the time from start_sound to the block
// that carries it leaving for the device, and to its first sample heard on
// the monitor (recording latency included, so an upper bound).
//
//   device_check DATA_DIR MONITOR.WAV
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "host/machine_options.h"
#include "host/sdl/window_host.h"
#include "host/wav.h"
#include "pc/machine/machine.h"
#include "pc/smix.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int rate = 22050;
constexpr int clicks = 20;
constexpr double limit_ms = 30;

double ms_since(Clock::time_point t0, Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - t0).count();
}

// The window host, with the moment each mixed block leaves for the device.
class TimedWindow : public host::WindowHost {
public:
    using WindowHost::WindowHost;
    struct Block {
        Clock::time_point at;
        bool sound;
    };
    std::mutex lock;
    std::vector<Block> blocks;
    int block_samples = 0;  // the machine's samples a device period pulls

    std::size_t block_count() {
        std::lock_guard guard(lock);
        return blocks.size();
    }

    bool audio_open(int r, int block, const pc::AudioPull& pull) override {
        return WindowHost::audio_open(r, block, [this, pull](std::int8_t* out, int n) {
            pull(out, n);
            bool sound = std::any_of(out, out + n, [](std::int8_t v) { return v != 0; });
            std::lock_guard guard(lock);
            blocks.push_back({Clock::now(), sound});
            block_samples = n;
        });
    }
};

// What the monitor recorded, each buffer with the time it arrived.
struct Recording {
    std::mutex lock;
    std::vector<std::int8_t> samples;
    std::vector<std::pair<std::size_t, Clock::time_point>> arrivals;  // end index, time

    static void callback(void* self, Uint8* stream, int len) {
        auto* r = static_cast<Recording*>(self);
        std::lock_guard guard(r->lock);
        r->samples.insert(r->samples.end(), stream, stream + len);
        r->arrivals.push_back({r->samples.size(), Clock::now()});
    }
    // When sample i was played: the arrival of its buffer less what came after it.
    Clock::time_point time_of(std::size_t i) const {
        auto it = std::upper_bound(arrivals.begin(), arrivals.end(), i,
                                   [](std::size_t v, const auto& a) { return v < a.first; });
        auto after = std::chrono::duration<double>(double(it->first - i) / rate);
        return it->second - std::chrono::duration_cast<Clock::duration>(after);
    }
};

// A 50 ms square burst.
void write_click(const std::filesystem::path& data) {
    std::filesystem::create_directories(data / "snd");
    std::vector<std::uint8_t> f = {1, 0, 'C', 'L', 'I', 'C', 'K', 0, 0, 0, 18, 0, 0, 0};
    const std::uint32_t n = rate / 20;
    for (int i = 0; i < 4; ++i) f.push_back(std::uint8_t(n >> 8 * i));
    for (std::uint32_t i = 0; i < n; ++i) f.push_back(std::uint8_t(i / 25 % 2 ? 100 : -100));
    std::ofstream(data / "snd" / "click.snd", std::ios::binary)
        .write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
}

void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %5.1f ms, max %5.1f ms over %zu clicks\n", what, ms[ms.size() / 2], ms.back(), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: device_check DATA_DIR MONITOR.WAV\n");
        return 2;
    }
    write_click(argv[1]);
    host::MachineOptions options;
    options.scale = 1;
    pc::reset();
    pc::set_data_dir(argv[1]);
    TimedWindow window(options, "device_check");
    pc::set_host(&window);

    std::int16_t a, i, d, h;
    if (!init_xms() || !detect_settings(&a, &i, &d, &h) || !init_sb(a, i, d, h)) {
        std::fprintf(stderr, "no sound device\n");
        return 1;
    }
    init_mixing();
    SOUND* click = nullptr;
    open_sound_resource_file("..\\snd\\click.snd");
    load_sound(&click, "CLICK");
    close_sound_resource_file();

    Recording rec;
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_S8;
    want.channels = 1;
    want.samples = 256;
    want.callback = Recording::callback;
    want.userdata = &rec;
    SDL_AudioDeviceID monitor = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (!monitor) {
        std::fprintf(stderr, "no recording source: %s\n", SDL_GetError());
        return 1;
    }
    SDL_PauseAudioDevice(monitor, 0);
    // A null sink's first wake-up comes on its idle timer, up to two seconds
    // late: start once the blocks flow.
    for (int waited = 0; waited < 50 && window.block_count() < 40; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));

    std::vector<Clock::time_point> started;
    for (int k = 0; k < clicks; ++k) {
        started.push_back(Clock::now());
        start_sound(click, 0, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(250 + 7 * k));  // not in step with the blocks
    }
    SDL_CloseAudioDevice(monitor);
    shutdown_mixing();
    shutdown_sb();
    free_sound(&click);

    std::vector<double> sent, heard;
    for (auto t0 : started) {
        auto b = std::find_if(window.blocks.begin(), window.blocks.end(),
                              [&](const auto& x) { return x.at >= t0 && x.sound; });
        if (b != window.blocks.end()) sent.push_back(ms_since(t0, b->at));
        for (std::size_t s = 0; s < rec.samples.size(); ++s) {
            if (std::abs(rec.samples[s]) < 50 || rec.time_of(s) < t0) continue;
            heard.push_back(ms_since(t0, rec.time_of(s)));
            break;
        }
    }
    host::WavWriter monitor_wav(argv[2], rate);
    monitor_wav.write(rec.samples.data(), int(rec.samples.size()));
    monitor_wav.finish();
    std::printf("device period %d samples (%.1f ms); monitor recorded %zu samples into %s\n", window.block_samples,
                window.block_samples * 1000.0 / rate, rec.samples.size(), argv[2]);
    if (sent.size() != started.size() || heard.size() != started.size()) {
        std::printf("FAIL: %zu clicks mixed, %zu heard on the monitor, of %d\n", sent.size(), heard.size(), clicks);
        return 1;
    }
    report("start_sound -> its block leaves for the device:", sent);
    report("start_sound -> first sample on the monitor:", heard);
    // The monitor's own recording latency rides on its figure: its median
    // is held to the limit, each hand-over to the device to the limit.
    std::sort(heard.begin(), heard.end());
    if (*std::max_element(sent.begin(), sent.end()) > limit_ms || heard[heard.size() / 2] > limit_ms) {
        std::printf("FAIL: over %.0f ms\n", limit_ms);
        return 1;
    }
    return 0;
}
