// A machine at power-on over a data folder of its own (bin/ and snd/), with
// every sample its sound output plays kept, and sound resource files built
// byte by byte: the sound kit's tests and the shell's.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/internal/clock.h"
#include "pc/machine/host.h"
#include "pc/machine/machine.h"
#include "pc/xms.h"

using Bytes = std::vector<byte>;
using Samples = std::vector<std::int8_t>;

// One directory entry of a sound resource file, written as it stands.
struct RawEntry {
    std::string key;  // up to 8 bytes, NUL-padded
    dword start, size;
};

// A count word, the entries, then 'tail' after the directory.
inline Bytes resource_bytes(std::int16_t count, const std::vector<RawEntry>& entries, const Bytes& tail) {
    Bytes b{byte(count), byte(word(count) >> 8)};
    auto put32 = [&](dword v) {
        for (int i = 0; i < 4; ++i) b.push_back(byte(v >> 8 * i));
    };
    for (const RawEntry& e : entries) {
        for (std::size_t i = 0; i < 8; ++i) b.push_back(i < e.key.size() ? byte(e.key[i]) : 0);
        put32(e.start);
        put32(e.size);
    }
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

struct Sound {
    std::string key;
    Samples data;
};

// A well-formed file: the data of each sound after the directory, in order.
inline Bytes resource_bytes(const std::vector<Sound>& sounds) {
    std::vector<RawEntry> entries;
    Bytes tail;
    dword at = dword(2 + 16 * sounds.size());
    for (const Sound& s : sounds) {
        entries.push_back({s.key, at + dword(tail.size()), dword(s.data.size())});
        tail.insert(tail.end(), s.data.begin(), s.data.end());
    }
    return resource_bytes(std::int16_t(sounds.size()), entries, tail);
}

// The machine's own sound output, with every sample it plays kept.
class Recorder : public pc::Host {
public:
    Samples played;
    bool audio_open(int rate, int block, const pc::AudioPull& pull) override {
        return Host::audio_open(rate, block, [this, pull](std::int8_t* out, int n) {
            pull(out, n);
            played.insert(played.end(), out, out + n);
        });
    }
};

class SoundMachine : public ::testing::Test {
protected:
    std::filesystem::path data;
    Recorder recorder;
    Samples& played = recorder.played;

    void SetUp() override {
        pc::reset();
        char name[] = "/tmp/brumelt-machine-XXXXXX";
        data = mkdtemp(name);
        std::filesystem::create_directories(data / "bin");
        std::filesystem::create_directories(data / "snd");
        pc::set_data_dir(data.string());
        pc::set_host(&recorder);
    }

    void TearDown() override {
        pc::set_host(nullptr);
        pc::reset();
        std::filesystem::remove_all(data);
    }

    void write(const std::string& relative, const Bytes& bytes) {
        std::ofstream(data / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void write_set(int niveau, const std::vector<Sound>& sounds) {
        write("snd/niveau" + std::to_string(niveau) + ".snd", resource_bytes(sounds));
    }

    // Lets the machine's output play on for 'ms' milliseconds.
    static void play_for(unsigned ms) { pc::wait_until(pc::clock_dots() + pc::ns_to_dots(ms * 1000000ull)); }

    // Silence from the next block on: the block being played is let go
    // first, then 30 ms must be all zero.
    ::testing::AssertionResult silent_from_now() {
        play_for(30);
        played.clear();
        play_for(30);
        if (played.empty()) return ::testing::AssertionFailure() << "no output";
        for (std::int8_t v : played)
            if (v) return ::testing::AssertionFailure() << "heard " << int(v);
        return ::testing::AssertionSuccess();
    }

    static word free_xms_kb() {
        REGS r{};
        SREGS s{};
        r.h.ah = 0x08;
        pc::xms_entry(&r, &s);
        return r.x.dx;
    }
};
