// DOS and its C library: the version query (interrupt 21h), the
// environment, the exit-handler list, the clocks and the random generator.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/internal/clock.h"
#include "pc/internal/devices.h"
#include "pc/machine/machine.h"
#include "pc/regs.h"

namespace pc {
namespace {

// What a DOS box sets for a Sound Blaster 16.
constexpr const char* default_blaster = "A220 I7 D1 H5 T6";
constexpr std::size_t max_exit_handlers = 32;

std::map<std::string, std::string> environment;
std::vector<void (*)()> exit_handlers;
long calendar_start = power_on_calendar;
unsigned long rand_state = 1;
byte dos_major = 6, dos_minor = 22;

}  // namespace

void dos_reset() {
    environment.clear();
    environment["COMSPEC"] = "C:\\COMMAND.COM";
    environment["PATH"] = "C:\\";
    environment["BLASTER"] = default_blaster;
    exit_handlers.clear();
    calendar_start = power_on_calendar;
    rand_state = 1;
    dos_major = 6;
    dos_minor = 22;
}

void set_env(const std::string& name, const std::string& value) { environment[name] = value; }
void unset_env(const std::string& name) { environment.erase(name); }
void set_calendar_start(long seconds) { calendar_start = seconds; }
void set_dos_version(byte major, byte minor) {
    dos_major = major;
    dos_minor = minor;
}

void dos_interrupt(REGS* r) {
    if (r->h.ah == 0x30) {  // version: major in AL, minor in AH
        r->h.al = dos_major;
        r->h.ah = dos_minor;
        r->x.bx = 0xFF00;  // OEM: Microsoft
        r->x.cx = 0;
    }
}

}  // namespace pc

using namespace pc;

void dos::exit(int code) {
    while (!exit_handlers.empty()) {
        auto handler = exit_handlers.back();
        exit_handlers.pop_back();
        handler();
    }
    throw ProgramExit{code};
}

int dos::atexit(void (*handler)()) {
    if (exit_handlers.size() >= max_exit_handlers) return 1;
    exit_handlers.push_back(handler);
    return 0;
}

const char* dos::getenv(const char* name) {
    auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
}

// The timer chip's 1193182 Hz divided by 65536: 18.2 ticks a second.
long dos::clock() { return long((unsigned __int128)now_ns() * 1193182 / (65536ull * 1000000000ull)); }

long dos::time(long* t) {
    long now = calendar_start + long(now_ns() / 1000000000u);
    if (t) *t = now;
    return now;
}

void dos::delay(unsigned ms) { wait_until(clock_dots() + ns_to_dots(std::uint64_t(ms) * 1000000u)); }

// The generator of the C standard's example, so a seed gives one sequence
// everywhere.
int dos::rand() {
    rand_state = (rand_state * 1103515245u + 12345u) & 0xFFFFFFFFu;
    return int(rand_state / 65536 % 32768);
}

void dos::srand(unsigned seed) { rand_state = seed; }
