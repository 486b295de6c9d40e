// The whole game in the headless host, as a player meets it: the screens
// told apart by the game's own pictures, the score read off the head-up
// display with the game's own digits.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/leveldata.h"
#include "host/run.h"
#include "modexlib/modexlib.h"
#include "pc/machine/host.h"
#include "pc/machine/machine.h"

namespace whole_game {

// The screens' pictures as they decode, to know them again on display.
class Pictures {
public:
    Pictures() {
        pc::reset();
        pc::set_data_dir(BRUMELT_DATA_DIR);
        for (const char* n :
             {"intro01", "intro02", "pres01", "intro03",  "pres02",   "pres03",   "pres04",   "pres05",
              "pres06",  "pres07",  "pres08", "pres09",   "pres10",   "pres11",   "pres12",   "aide",
              "aide2",   "aide3",   "aide4",  "credit01", "credit02", "credit03", "credit04", "highscor"}) {
            loadpcx(("..\\pcx\\" + std::string(n) + ".pcx").c_str());
            pictures_.push_back({n, std::vector<byte>(vscreen, vscreen + 64000)});
        }
        for (const leveldata::chiffres& h : leveldata::hud) {
            loadpcx(("..\\pcx\\" + std::string(h.file)).c_str());
            std::vector<std::vector<byte>> set;
            for (int d = 0; d < 10; ++d) {
                std::vector<byte> digit;
                for (int y = 0; y < 24; ++y)
                    digit.insert(digit.end(), vscreen + 320 * y + h.pas * d, vscreen + 320 * y + h.pas * d + 24);
                set.push_back(digit);
            }
            digits_.push_back(set);
        }
    }
    // The screen picture shown whole, or "" for none.
    std::string name(const std::vector<byte>& shown) const {
        for (const auto& [n, px] : pictures_)
            if (px[0] == shown[0] && px[32160] == shown[32160] && px == shown) return n;
        return "";
    }
    // The score at the upper right, or -1 when no digits of any level's
    // sheet stand there.
    int score(const std::vector<byte>& shown) const {
        for (const auto& set : digits_) {
            int value = 0;
            for (int i = 0; i < 4 && value >= 0; ++i) {
                int found = -1;
                for (int d = 0; d < 10 && found < 0; ++d)
                    if (digit_at(shown, set[d], 224 + 24 * i, 24)) found = d;
                value = found < 0 ? -1 : 10 * value + found;
            }
            if (value >= 0) return value;
        }
        return -1;
    }

private:
    static bool digit_at(const std::vector<byte>& shown, const std::vector<byte>& digit, int x0, int y0) {
        int inked = 0, same = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if (byte p = digit[24 * y + x]) {
                    ++inked;
                    same += shown[320 * (y0 + y) + x0 + x] == p;
                }
        return inked > 0 && same == inked;
    }
    std::vector<std::pair<std::string, std::vector<byte>>> pictures_;
    std::vector<std::vector<std::vector<byte>>> digits_;
};

// What one retrace showed.
struct Frame {
    std::uint64_t n;
    double ms;
    std::string screen;  // a screen picture shown whole, "" for anything else
    bool text;           // the text screen
    int score;           // the score on the head-up display, -1 for none
    int loudness;        // the largest sample since the last retrace
    int still;           // retraces the picture has stood unchanged before this one
};

// Stands between the machine and the host that host::run set up, so that a
// test sees every retrace and may answer it with input, which it also
// writes down as an input script.
class Watcher : public pc::Host {
public:
    explicit Watcher(const Pictures& pictures) : pictures_(pictures) {}
    // The host host::run set up, once the program starts.
    pc::Host* inner = nullptr;

    std::function<void(const Frame&)> player;
    // Input at frame 0, before the program starts.
    std::function<void()> before_start;
    std::vector<Frame> frames;
    std::string script;
    // The picture of each frame wanted, as shown.
    std::map<std::uint64_t, std::uint64_t> hashes;

    void retrace(std::uint64_t n) override {
        inner->retrace(n);
        now_ = n;
        std::vector<byte> px;
        int w, h;
        pc::displayed(px, w, h);
        still_ = px == last_ ? still_ + 1 : 0;
        last_.swap(px);
        const std::vector<byte>& shown = last_;
        Frame f{n, double(pc::now_ns()) / 1e6, "", w != 320, -1, loudness_, still_};
        loudness_ = 0;
        if (!f.text) {
            f.screen = pictures_.name(shown);
            if (f.screen.empty()) f.score = pictures_.score(shown);
        }
        if (hashes.count(n)) hashes[n] = fnv(shown);
        frames.push_back(f);
        if (player) player(f);
    }
    void console_out(std::string_view bytes) override { inner->console_out(bytes); }
    bool audio_open(int rate, int block, const pc::AudioPull& pull) override {
        return inner->audio_open(rate, block, [this, pull](std::int8_t* out, int count) {
            pull(out, count);
            for (int i = 0; i < count; ++i) loudness_ = std::max(loudness_, std::abs(int(out[i])));
        });
    }
    void audio_close() override { inner->audio_close(); }

    void key(byte ascii, byte scan) {
        pc::key_push(ascii, scan);
        char line[64];
        std::snprintf(line, sizeof line, "%llu key 0x%02X:0x%02X\n", (unsigned long long)now_, ascii, scan);
        script += line;
    }
    void mouse(int x, int y, int buttons) {
        pc::mouse_set(x, y, buttons);
        std::string b = std::string(buttons & 1 ? "L" : "") + (buttons & 2 ? "R" : "");
        script += std::to_string(now_) + " mouse " + std::to_string(x) + " " + std::to_string(y) + " " +
                  (b.empty() ? "-" : b) + "\n";
    }

    // The picture on display now, hashed.
    std::uint64_t picture() const { return fnv(last_); }

    static std::uint64_t fnv(const std::vector<byte>& px) {
        std::uint64_t h = 14695981039346656037ull;
        for (byte b : px) h = (h ^ b) * 1099511628211ull;
        return h;
    }

private:
    const Pictures& pictures_;
    std::uint64_t now_ = 0;
    int loudness_ = 0;
    int still_ = 0;
    std::vector<byte> last_;
};

// Runs 'main' as the executable would, headless, with these words (machine
// options included), watched by 'w'.
inline Watcher* watching = nullptr;
inline int (*watched_main)(int, char**) = nullptr;
inline int watched(int argc, char** argv) {
    watching->inner = &pc::host();
    pc::set_host(watching);
    if (watching->before_start) watching->before_start();
    return watched_main(argc, argv);
}

inline int run(Watcher& w, int (*main)(int, char**), std::vector<std::string> words) {
    words.insert(words.begin(), {"brumelt", "--headless"});
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& s : words) argv.push_back(s.data());
    argv.push_back(nullptr);
    watching = &w;
    watched_main = main;
    return host::run(int(words.size()), argv.data(), "C:\\BIN", watched);
}

}  // namespace whole_game
