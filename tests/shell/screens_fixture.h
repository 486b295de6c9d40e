// The screens on a data folder of made-up pictures and sounds that tell
// themselves apart: every picture is a field of its own number with its row
// number in column 0, so the shown picture gives the page and the line on
// display; every sound of sets 5, 6 and 8 is a constant of its own bit, so a
// sample of the output tells which sounds play.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "modexlib/modexlib.h"
#include "pc/dos.h"
#include "shell/highscore.h"
#include "shell/screens.h"
#include "shell_fixture.h"

// What the player sees and hears at one retrace.
struct Seen {
    double ms;    // virtual time
    int picture;  // number of the picture at the top of the display, 0 for none
    int row;      // its row at the top of the display
    int light;    // DAC component of the pictures' colours, 0 while black
    int sound;    // the last output sample: the bits of the sounds playing
};

// The bits of the sounds.
namespace bit {
constexpr int menu0 = 1, intro1 = 2, quick2 = 4, intro3 = 8, menu4 = 16;  // set 5, slots 0 to 4
constexpr int credits = 32;                                               // set 6, slot 0
constexpr int highscore = 64;                                             // set 8, slot 0
}  // namespace bit

class ScreenHost : public Recorder {
public:
    std::vector<Seen> seen;
    // Called at every retrace with what is on screen; may push keys.
    std::function<void(const Seen&)> player;
    double limit_ms = 300000;

    void retrace(std::uint64_t) override {
        std::vector<byte> px;
        int w, h;
        pc::displayed(px, w, h);
        Seen s{double(pc::now_ns()) / 1e6, 0, 0, 0, played.empty() ? 0 : played.back()};
        if (w == 320 && h == 200) {
            s.row = px[0];
            s.picture = px[1];
            s.light = pc::dac()[3 * s.picture];
        }
        seen.push_back(s);
        // a screen that never lets go fails its test instead of hanging it
        if (s.ms > limit_ms) throw pc::ProgramExit{124};
        if (player) player(s);
    }
};

class Screens : public ::testing::Test {
protected:
    // The pictures in the order of the screens; their numbers from 1.
    static inline const std::vector<std::string> names = {
        "intro01", "intro02", "pres01", "intro03",  "pres02",   "pres03",   "pres04",   "pres05",
        "pres06",  "pres07",  "pres08", "pres09",   "pres10",   "pres11",   "pres12",   "aide",
        "aide2",   "aide3",   "aide4",  "credit01", "credit02", "credit03", "credit04", "highscor"};
    static int number(const std::string& name) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return int(i) + 1;
        return -1;
    }
    // The DAC component of every colour of the pictures.
    static constexpr int bright = 50;

    std::filesystem::path data;
    ScreenHost host;

    void SetUp() override {
        early_build = false;
        host.seen.clear();
        host.played.clear();
        host.player = nullptr;
        pc::reset();
        char name[] = "/tmp/brumelt-screens-XXXXXX";
        data = mkdtemp(name);
        for (const char* d : {"pcx", "snd", "bin"}) std::filesystem::create_directories(data / d);
        for (const std::string& n : names) write_picture(n, number(n));
        write_set(5, {1, 2, 4, 8, 16});
        write_set(6, {32});
        write_set(8, {64});
        pc::set_data_dir(data.string());
        pc::set_host(&host);
        init_xms();
        initsounds();
    }

    void TearDown() override {
        early_build = false;
        ourexitproc();
        nbsound = 0;
        pc::set_host(nullptr);
        pc::reset();
        std::filesystem::remove_all(data);
    }

    // A fresh machine and data folder for the next case, in either build.
    void fresh(bool early = false) {
        TearDown();
        SetUp();
        early_build = early;
    }

    // 320 by 200, 256 colours, run-length coded; every palette entry at 'bright'.
    void write_picture(const std::string& name, int id) {
        Bytes o(128, 0);
        o[0] = 0x0A, o[1] = 5, o[2] = 1, o[3] = 8;
        o[8] = 319 & 0xFF, o[9] = 319 >> 8, o[10] = 199;
        o[65] = 1, o[66] = 320 & 0xFF, o[67] = 320 >> 8, o[68] = 1;
        auto put = [&](byte v, int count) {
            while (count > 0) {
                const int n = std::min(count, 63);
                o.push_back(byte(0xC0 | n));
                o.push_back(v);
                count -= n;
            }
        };
        for (int y = 0; y < 200; ++y) {
            put(byte(y), 1);
            put(byte(id), 319);
        }
        o.push_back(0x0C);
        for (int i = 0; i < 768; ++i) o.push_back(byte(4 * bright));
        write_file("pcx/" + name + ".pcx", o);
    }

    // The sounds of a set under the keys of its slots: the looping ones 2 s
    // long, so a loop is heard going round; each a constant of its bit.
    void write_set(int set, const std::vector<int>& bits) {
        std::vector<Sound> sounds;
        for (std::size_t i = 0; i < bits.size(); ++i)
            sounds.push_back(
                {sound_key[i], Samples(set == 5 && (i == 2 || i == 3 || i == 4) ? 2205 : 44100, std::int8_t(bits[i]))});
        write_file("snd/niveau" + std::to_string(set) + ".snd", resource_bytes(sounds));
    }

    void write_file(const std::string& relative, const Bytes& bytes) {
        std::ofstream(data / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    static void key(byte ascii, byte scan = 0) { pc::key_push(ascii, scan); }
    static void play_for(unsigned ms) { pc::wait_until(pc::clock_dots() + pc::ns_to_dots(ms * 1000000ull)); }
    static double now_ms() { return double(pc::now_ns()) / 1e6; }

    // The pictures shown, each once in order of first showing.
    std::vector<std::string> pictures_shown() const {
        std::vector<std::string> out;
        for (const Seen& s : host.seen)
            if (s.picture > 0 && s.picture <= int(names.size()) && (out.empty() || out.back() != names[s.picture - 1]))
                out.push_back(names[s.picture - 1]);
        return out;
    }
    // The first retrace that shows 'name', or null.
    const Seen* first(const std::string& name) const {
        for (const Seen& s : host.seen)
            if (s.picture == number(name)) return &s;
        return nullptr;
    }
};
