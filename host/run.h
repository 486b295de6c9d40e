// Runs a program on the machine: takes the machine options (those starting
// with "--") out of the command line, sets up the window or headless host,
// runs 'program' with the rest and returns its exit code.
#pragma once
#include <string>

namespace host {

// Exit statuses of the machine itself, apart from the programs' own codes.
constexpr int exit_bad_option = 64;
constexpr int exit_script_error = 65;
constexpr int exit_no_window = 69;      // the window host's module cannot be loaded
constexpr int exit_output_failed = 73;  // a --shot, --wav, --record or --ipx-log could not be written
constexpr int exit_time_limit = 124;

// The window's title from the program's own words (the machine's taken
// out already).
using WindowTitle = std::string (*)(int argc, char** argv);

// Whether the machine's clock stops while the window is away. A network
// match runs on: the other stations do not wait for this one.
enum class WhenAway { pause, run_on };

// 'cwd' is the program's DOS directory ("C:\\BIN", "C:\\PCX"). Without a
// title the window is called "Brumelt - <program>".
int run(int argc, char** argv, const char* cwd, int (*program)(int, char**), WindowTitle title = nullptr,
        WhenAway away = WhenAway::pause);

}  // namespace host
