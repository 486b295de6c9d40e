// soak [VIRTUAL_SECONDS]: plays levels 1 to 4 headless, over and over, in
// this one process, the mouse sweeping the field, until VIRTUAL_SECONDS of
// virtual time have passed (an hour by default), and compares the memory
// the process holds after the first round of levels with what it holds at
// the end.
// Exit status 1 when it grew by more than a mebibyte.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/brumlevel.h"
#include "host/run.h"
#include "pc/machine/machine.h"

namespace {

constexpr long slack_kib = 1024;

long resident_kib() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// A minute of aiming: the pointer moves across the field every few frames.
std::string sweeping_script() {
    std::string s;
    unsigned r = 12345;
    for (int frame = 0; frame < 70 * 62; frame += 7) {
        r = r * 1103515245u + 12345u;
        s += std::to_string(frame) + " mouse " + std::to_string(r >> 8 & 511) + " " + std::to_string(r >> 20 & 383) +
             "\n";
    }
    return s;
}

int play_level(const std::string& script, int level) {
    std::vector<std::string> words{"brumlevel", "--headless", "--play=" + script, std::to_string(level)};
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return host::run(int(words.size()), argv.data(), "C:\\BIN", brumlevel_main);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3600;
    const auto script = std::filesystem::temp_directory_path() / ("brumelt-soak-" + std::to_string(::getpid()));
    std::ofstream(script) << sweeping_script();
    std::freopen("/dev/null", "w", stdout);  // the levels' console
    double played = 0;
    long start = 0;
    int levels = 0;
    for (; played < seconds || levels < 4; ++levels) {
        const int code = play_level(script.string(), levels % 4 + 1);
        if (code != 0) {
            std::fprintf(stderr, "soak: level %d of round %d ended with status %d\n", levels % 4 + 1, levels / 4 + 1,
                         code);
            std::filesystem::remove(script);
            return 1;
        }
        played += double(pc::now_ns()) / 1e9;
        if (levels == 3) start = resident_kib();
    }
    std::filesystem::remove(script);
    const long end = resident_kib();
    std::fprintf(stderr,
                 "soak: %d levels, %.0f virtual seconds, memory after the first four %ld KiB, at the end %ld KiB\n",
                 levels, played, start, end);
#ifdef BRUMELT_SANITIZED
    return 0;  // the sanitizer's quarantine grows the process on purpose
#endif
    return end - start > slack_kib ? 1 : 0;
}
