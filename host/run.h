// Runs a program on the machine: takes the machine options (those starting
// with "--") out of the command line, sets up the window or headless host,
// runs 'program' with the rest and returns its exit code.
#pragma once

namespace host {

// Exit statuses of the machine itself, apart from the programs' own codes.
constexpr int exit_bad_option = 64;
constexpr int exit_script_error = 65;
constexpr int exit_time_limit = 124;

// 'cwd' is the program's DOS directory ("C:\\BIN", "C:\\PCX").
int run(int argc, char** argv, const char* cwd, int (*program)(int, char**));

}  // namespace host
