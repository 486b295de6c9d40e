#include "machine_options.h"

#include <algorithm>
#include <cstdio>

#include "bot/skill.h"
#include "numbers.h"
#include "script.h"

namespace host {
namespace {

// Converts the whole of text or throws, so "3x", a number too large for an integer T and an empty
// text (from "--scale" without "=") end in the same error. Ranges are left to the caller.
template <class T>
T number(const std::string& option, const std::string& text) {
    T value{};
    if (!parse_number(text, value)) throw OptionError("machine option " + option + ": not a number: '" + text + "'");
    return value;
}

// Refuses "--play" and "--play=" alike, since take passes an empty value for both.
std::string needs_value(const std::string& option, const std::string& value) {
    if (value.empty()) throw OptionError("machine option " + option + " needs a value (" + option + "=...)");
    return value;
}

std::string skill(const std::string& option, const std::string& word) {
    if (!bot::skill_named(word))
        throw OptionError("machine option " + option + ": the skill is " + bot::skill_words + ", not '" + word + "'");
    return word;
}

// --bot[=SKILL]; --bots=N[:SKILL], one to three.
void take_bot(MachineOptions& o, const std::string& name, const std::string& value) {
    if (name == "--bot") {
        o.bot = true;
        if (!value.empty()) o.bot_skill = skill(name, value);
        return;
    }
    const std::size_t colon = value.find(':');
    o.bots = number<int>(name, needs_value(name, value.substr(0, colon)));
    if (o.bots < 1 || o.bots > 3) throw OptionError("machine option --bots: 1 to 3 computer players");
    if (colon != std::string::npos) o.bots_skill = skill(name, value.substr(colon + 1));
}

// ws://HOST[:PORT]/PATH or wss://...: the relay's address and the room in
// its path, which must name one.
void take_relay(MachineOptions& o, const std::string& url) {
    const bool tls = url.rfind("wss://", 0) == 0;
    std::string rest = url.substr(tls ? 6 : 5);
    const std::size_t slash = rest.find('/');
    const std::string room = slash == std::string::npos ? "" : rest.substr(rest.rfind('/') + 1);
    if (room.empty()) throw OptionError("machine option --ipx=" + url + ": ws://HOST[:PORT]/ipx/ROOM needs a room");
    o.relay.tls = tls;
    o.relay.path = rest.substr(slash);
    rest.resize(slash);
    o.relay.port = tls ? 443 : 80;
    const std::size_t colon = rest.rfind(':');
    if (colon != std::string::npos) {
        const int port = number<int>("--ipx", rest.substr(colon + 1));
        if (port < 1 || port > 65535) throw OptionError("machine option --ipx: port 1 to 65535");
        o.relay.port = word(port);
        rest.resize(colon);
    }
    if (rest.empty()) throw OptionError("machine option --ipx=" + url + ": ws://HOST[:PORT]/ipx/ROOM needs the relay's name");
    o.relay.host = rest;
    o.ipx = MachineOptions::Ipx::relay;
}

void take(MachineOptions& o, const std::string& word) {
    std::size_t eq = word.find('=');
    std::string name = word.substr(0, eq);
    std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
    auto flag = [&](bool& target, bool set) {
        if (eq != std::string::npos) throw OptionError("machine option " + name + " takes no value");
        target = set;
    };
    if (name == "--headless") return flag(o.headless, true);
    if (name == "--fullscreen" || name == "--windowed") {
        o.given.fullscreen = true;
        return flag(o.fullscreen, name == "--fullscreen");
    }
    if (name == "--aspect" || name == "--no-aspect") {
        o.given.aspect = true;
        return flag(o.aspect, name == "--aspect");
    }
    if (name == "--sound" || name == "--nosound") {
        o.given.sound = true;
        return flag(o.sound, name == "--sound");
    }
    if (name == "--scores" || name == "--no-scores") {
        o.given.scores = true;
        return flag(o.scores, name == "--scores");
    }
    if (name == "--no-pause") return flag(o.pause_away, false);
    if (name == "--grab") return flag(o.grab, true);
    if (name == "--captures") return void(o.captures_dir = needs_value(name, value));
    if (name == "--help") return flag(o.help, true);
    if (name == "--version") return flag(o.version, true);
    if (name == "--play") return void(o.play = needs_value(name, value));
    if (name == "--record") return void(o.record = needs_value(name, value));
    if (name == "--wav") return void(o.wav = needs_value(name, value));
    if (name == "--data") return void(o.data_dir = needs_value(name, value));
    if (name == "--scale") {
        o.scale = number<int>(name, value);
        if (o.scale < 1 || o.scale > 16) throw OptionError("machine option --scale: 1 to 16");
        o.given.scale = true;
        return;
    }
    if (name == "--shots") return void(o.shots_dir = needs_value(name, value));
    if (name == "--seconds") {
        o.seconds = number<double>(name, value);
        // NaN fails both comparisons.
        if (!(*o.seconds > 0 && *o.seconds <= max_script_seconds))
            throw OptionError("machine option --seconds: more than 0, at most " +
                              std::to_string(std::uint64_t(max_script_seconds)));
        return;
    }
    if (name == "--time") {
        o.calendar = number<long>(name, value);
        if (*o.calendar < 0 || *o.calendar > max_calendar)
            throw OptionError("machine option --time: 0 to " + std::to_string(max_calendar));
        return;
    }
    if (name == "--realtime") {
        flag(o.realtime, true);
        o.headless = true;  // there is no window to pace: the window keeps real time anyway
        return;
    }
    if (name == "--ipx") {
        using I = MachineOptions::Ipx;
        if (value == "lan")
            o.ipx = I::lan;
        else if (value == "local")
            o.ipx = I::local;
        else if (value == "virtual")
            o.ipx = I::virtual_net;
        else if (value == "none")
            o.ipx = I::none;
        else if (value.rfind("ws://", 0) == 0 || value.rfind("wss://", 0) == 0)
            take_relay(o, value);
        else if (value.rfind("tunnel:", 0) == 0) {
            o.ipx = I::tunnel;
            std::string server = value.substr(7);
            const std::size_t colon = server.rfind(':');
            if (colon != std::string::npos) {
                o.tunnel_port = number<int>(name, server.substr(colon + 1));
                if (o.tunnel_port < 1 || o.tunnel_port > 65535)
                    throw OptionError("machine option --ipx: port 1 to 65535");
                server.resize(colon);
            }
            if (server.empty()) throw OptionError("machine option --ipx=tunnel:HOST[:PORT] needs the server's name");
            o.tunnel_host = server;
        } else
            throw OptionError(
                "machine option --ipx: lan, local, tunnel:HOST[:PORT], ws://HOST[:PORT]/ipx/ROOM, virtual or none");
        return;
    }
    if (name == "--station") {
        o.station = number<int>(name, value);
        if (o.station < 0 || o.station > 99) throw OptionError("machine option --station: 0 to 99");
        return;
    }
    if (name == "--ipx-port") {
        o.ipx_port = number<int>(name, value);
        if (o.ipx_port < 1 || o.ipx_port > 65535) throw OptionError("machine option --ipx-port: 1 to 65535");
        return;
    }
    if (name == "--ipx-loss") {
        o.ipx_loss = number<int>(name, value);
        if (o.ipx_loss < 0 || o.ipx_loss > 100) throw OptionError("machine option --ipx-loss: 0 to 100");
        return;
    }
    if (name == "--ipx-log") return void(o.ipx_log = needs_value(name, value));
    if (name == "--bot" || name == "--bots") return take_bot(o, name, value);
    if (name == "--bot-name") {
        o.bot_name = needs_value(name, value);
        const bool letters = std::all_of(o.bot_name.begin(), o.bot_name.end(),
                                         [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
        if (!letters || o.bot_name.size() > 13)
            throw OptionError("machine option --bot-name: 1 to 13 capital letters or digits");
        return;
    }
    if (name == "--shot") {
        std::size_t colon = value.find(':');
        if (colon == std::string::npos || colon + 1 == value.size())
            throw OptionError("machine option --shot: FRAME:FILE");
        const auto frame = number<std::uint64_t>(name, value.substr(0, colon));
        if (frame > max_frame())
            throw OptionError("machine option --shot: a frame up to " + std::to_string(max_frame()));
        o.shots.emplace_back(frame, value.substr(colon + 1));
        return;
    }
    throw OptionError("unknown machine option " + name + " (--help lists them)");
}

}  // namespace

MachineOptions take_machine_options(int& argc, char** argv) {
    MachineOptions o;
    int kept = argc > 0 ? 1 : 0;
    for (int i = kept; i < argc; ++i) {
        std::string word = argv[i];
        if (word.rfind("--", 0) == 0) {
            take(o, word);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    if (o.bot && !o.headless) throw OptionError("machine option --bot: a computer player plays headless (--headless)");
    return o;
}

// Catches OptionError alone; other exceptions pass through. run answers the empty result with
// exit_bad_option.
std::optional<MachineOptions> program_machine_options(int& argc, char** argv, const std::string& program) {
    try {
        return take_machine_options(argc, argv);
    } catch (const OptionError& e) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
        return std::nullopt;
    }
}

const char* machine_options_help() {
    return "Machine options (taken before the program reads its command line):\n"
           "  --headless          no window and no sound device; a virtual clock that\n"
           "                      jumps ahead whenever the program waits\n"
           "  --play=FILE         feed the input script FILE\n"
           "  --record=FILE       write the input of this session as a script\n"
           "  --shot=FRAME:FILE   save the picture shown when frame FRAME starts (PNG)\n"
           "  --shots=DIR         the folder the script's shot lines write to (default:\n"
           "                      the script's own folder)\n"
           "  --seconds=N         stop after N virtual seconds (exit status 124)\n"
           "  --wav=FILE          write the sound output on the virtual clock (headless)\n"
           "  --time=SECONDS      the calendar clock at start, in seconds since 1970\n"
           "  --data=DIR          the data folder holding pcx/ and snd/\n"
           "  --scale=N           window size: N times 320 by 240 (default 3, or the\n"
           "                      size the window had last time); reduced to fit the desktop\n"
           "  --fullscreen        start in fullscreen (Alt+Enter toggles); --windowed: not\n"
           "  --no-aspect         square pixels instead of the 4:3 of a CRT; --aspect: 4:3\n"
           "  --nosound           no sound card; --sound: the sound card\n"
           "  --no-pause          keep running while the window is in the background or\n"
           "                      minimised (by default the machine's clock stops)\n"
           "  --grab              keep the pointer in the window and read relative motion\n"
           "                      (Ctrl+F10 releases it and takes it again)\n"
           "  --captures=DIR      the folder of F12's screenshots\n"
           "  --realtime          headless (it implies --headless), but paced to real\n"
           "                      time (for network play)\n"
           "  --ipx=NET           the network under the IPX driver: lan (UDP broadcasts\n"
           "                      on the local network; the window's default), local\n"
           "                      (this computer's stations only), virtual (alone on a\n"
           "                      network inside the machine; the headless default), none,\n"
           "                      tunnel:HOST[:PORT] (an IPX tunnel server, port 213\n"
           "                      unless given: play over the internet), or\n"
           "                      ws://HOST[:PORT]/ipx/ROOM (a room of a WebSocket relay,\n"
           "                      wss:// with TLS: play with the players of web pages)\n"
           "  --station=N         station N of this computer (default 0): several\n"
           "                      programs on one computer play together, each with\n"
           "                      its own number\n"
           "  --ipx-port=N        the UDP port every station listens on (default 13330)\n"
           "  --ipx-loss=PERCENT  drop this share of the packets received (tests)\n"
           "  --ipx-log=FILE      a line per packet sent and per packet taken (tests)\n"
           "  --bot[=SKILL]       a computer player at the mouse and keys (with --headless;\n"
           "                      --realtime for a match): easy, medium (default) or hard\n"
           "  --bot-name=NAME     the name it types (default: one of its own list)\n"
           "  --bots=N[:SKILL]    the window: 1 to 3 computer players of brumnet beside it,\n"
           "                      on this computer's loopback, ended with the window\n"
           "  --help              this text\n"
           "  --version           the release and the commit it was built from\n"
           "  --scores            keep your own high scores (brumelt): a score that beats\n"
           "                      the table takes its place with your name; --no-scores:\n"
           "                      the original's fixed picture (the default)\n"
           "The window remembers its size, fullscreen, aspect, sound and scores choice in\n"
           "$XDG_CONFIG_HOME/brumelt/settings.conf; an option given here wins.\n";
}

}  // namespace host
