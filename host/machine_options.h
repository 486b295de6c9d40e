// The machine options: every command-line word that starts with "--" is the
// machine's, taken before the program sees its command line.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace host {

struct MachineOptions {
    bool headless = false;
    bool fullscreen = false;
    bool aspect = true;  // 320 by 200 shown as 4:3
    bool sound = true;
    bool help = false;
    int scale = 3;
    std::string data_dir;  // empty: <executable's folder>/data
    std::string play, record, wav;
    std::string shots_dir;  // where a script's shot lines write; empty: the script's folder
    std::vector<std::pair<std::uint64_t, std::string>> shots;  // frame, PNG file
    std::optional<double> seconds;                             // virtual seconds
    std::optional<long> calendar;                              // time() at start
};

struct OptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Removes the machine options from argv (argc shrinks, argv[argc] stays
// null); throws OptionError naming a bad one.
MachineOptions take_machine_options(int& argc, char** argv);
const char* machine_options_help();

}  // namespace host
