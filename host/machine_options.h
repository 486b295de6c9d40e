// The machine options: every command-line word that starts with "--" is the
// machine's, taken before the program sees its command line.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pc/machine/network.h"

namespace host {

struct MachineOptions {
    bool headless = false;
    bool fullscreen = false;
    bool aspect = true;  // 320 by 200 shown as 4:3
    bool sound = true;
    bool help = false;
    bool version = false;
    bool scores = false;  // the player's own high-score table, kept in scores_folder()
    bool pause_away = true;  // the clock stops while the window is away
    bool grab = false;       // the pointer confined to the window, relative motion
    int scale = 3;
    // Which of the remembered settings the command line gave: these win
    // over the settings file.
    struct {
        bool scale = false, fullscreen = false, aspect = false, sound = false, scores = false;
    } given;
    // The window's size in points from the settings file (when --scale is
    // not given); 0 for none.
    int window_w = 0, window_h = 0;
    std::string settings_file;  // where the window host keeps them; empty: nowhere
    std::string captures_dir;   // F12's folder; empty: the XDG pictures or data folder
    std::string data_dir;       // empty: <executable's folder>/data
    std::string play, record, wav;
    std::string shots_dir;  // where a script's shot lines write; empty: the script's folder
    std::vector<std::pair<std::uint64_t, std::string>> shots;  // frame, PNG file
    std::optional<double> seconds;                             // virtual seconds
    std::optional<long> calendar;                              // time() at start
    bool realtime = false;                                     // headless, paced to real time
    // The network under the IPX driver: the local network, this computer
    // alone, a tunnel server, a room of a WebSocket relay, the headless
    // host's virtual network (alone on it), or none.
    enum class Ipx { standard, lan, local, tunnel, relay, virtual_net, none } ipx = Ipx::standard;
    std::string tunnel_host;
    int tunnel_port = 213;
    pc::RelayOptions relay;  // port 443 with TLS, unless given
    int station = 0;
    int ipx_port = 13330;
    int ipx_loss = 0;  // percent, dropped on receipt (test option)
    std::string ipx_log;
    // A computer player at this station's mouse and keys (headless), its
    // skill and the name it types; or, in the window, computer players
    // started beside it on this computer.
    bool bot = false;
    std::string bot_skill = "medium";
    std::string bot_name;
    int bots = 0;
    std::string bots_skill = "medium";
};

struct OptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Removes the machine options from argv (argc shrinks, argv[argc] stays
// null); throws OptionError naming a bad one.
MachineOptions take_machine_options(int& argc, char** argv);
// The same at a program's start: a bad option is said on the terminal under
// the program's name, and nothing is returned.
std::optional<MachineOptions> program_machine_options(int& argc, char** argv, const std::string& program);
const char* machine_options_help();

}  // namespace host
