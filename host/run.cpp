#include "run.h"

#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "bot/bot_host.h"
#include "bot/companions.h"
#include "console_font.h"
#include "headless/headless_host.h"
#include "machine_options.h"
#include "pc/dos.h"
#include "pc/machine/host.h"
#include "pc/machine/machine.h"
#include "pc/machine/network.h"
#include "pc/regs.h"
#include "sdl/window_host.h"
#include "settings.h"
#include "version.h"

namespace host {
namespace {

std::filesystem::path executable_dir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// Beside the executable in the build tree; at its installed place, relative
// to the executable's folder, once installed: wherever the program is
// started from.
std::filesystem::path beside_or_installed(const char* beside, const char* installed) {
    const std::filesystem::path here = executable_dir() / beside, there = executable_dir() / installed;
    std::error_code ec;
    return std::filesystem::exists(here, ec) || !std::filesystem::exists(there, ec) ? here : there.lexically_normal();
}

std::filesystem::path default_data_dir() { return beside_or_installed("data", BRUMELT_INSTALLED_DATA); }

// What DOS leaves behind before a program starts: the text screen of mode 03h.
void boot() { set_video_mode(0x03); }

struct WindowModuleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// SDL is loaded with the window host's module, for a window only.
std::unique_ptr<ScriptedHost> make_window_host(const MachineOptions& o, const std::string& name, WindowSetup setup) {
    using Make = ScriptedHost* (*)(const MachineOptions&, const std::string&, WindowSetup);
    std::string module = beside_or_installed("brumelt-window.so", BRUMELT_INSTALLED_MODULE).string();
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw WindowModuleError(dlerror());
    auto make = reinterpret_cast<Make>(dlsym(handle, "brumelt_make_window_host"));
    if (!make) throw WindowModuleError(dlerror());
    return std::unique_ptr<ScriptedHost>(make(o, name, std::move(setup)));
}

// The network card and its IPX driver, as the options ask; the virtual
// network lives as long as the run. False when the log cannot be written.
bool install_network(const MachineOptions& o, std::unique_ptr<pc::VirtualNetwork>& virtual_net) {
    using I = MachineOptions::Ipx;
    I kind = o.ipx == I::standard ? (o.headless ? I::virtual_net : I::lan) : o.ipx;
    if (!pc::ipx_log_to(o.ipx_log)) return false;
    switch (kind) {
    case I::none: return true;
    case I::tunnel: {
        pc::TunnelOptions t;
        t.host = o.tunnel_host;
        t.port = word(o.tunnel_port);
        pc::ipx_install(pc::tunnel_link(t));
        return true;
    }
    case I::relay: pc::ipx_install(pc::relay_link(o.relay)); return true;
    case I::virtual_net:
        virtual_net = std::make_unique<pc::VirtualNetwork>();
        pc::ipx_install(virtual_net->station({0x02, 0, 0, 0, 0, byte(1 + o.station)}));
        return true;
    default: {
        pc::LanOptions lan;
        lan.port = word(o.ipx_port);
        lan.station = o.station;
        lan.loopback_only = kind == I::local;
        lan.loss_percent = o.ipx_loss;
        pc::ipx_install(pc::lan_link(lan));
        return true;
    }
    }
}

// With the player's own scores the game's folder C:\BIN, where its
// high-score file lies, is the player's folder on this computer, and the
// DOS environment tells the game to keep the table.
void keep_scores(bool on) {
    std::string folder = on ? scores_folder() : "";
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    pc::mount_folder("BIN", folder);
    if (on) pc::set_env("BRUMELT_SCORES", "ON");
}

std::unique_ptr<ScriptedHost> make_host(const MachineOptions& o, const std::string& name, WindowSetup setup) {
    if (o.bot) return std::make_unique<bot::BotHost>(o);
    if (o.headless) return std::make_unique<HeadlessHost>(o);
    return make_window_host(o, name, std::move(setup));
}

}  // namespace

int run(int argc, char** argv, const char* cwd, int (*program)(int, char**), WindowTitle title, WhenAway away) {
    std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "program";
    auto taken = program_machine_options(argc, argv, name);
    if (!taken) return exit_bad_option;
    MachineOptions options = *taken;
    if (options.help) {
        std::fputs(machine_options_help(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s %s (commit %s)\n", name.c_str(), brumelt_version, brumelt_commit);
        return 0;
    }
    if (away == WhenAway::run_on) options.pause_away = false;
    if (options.headless && !options.record.empty()) {
        std::fprintf(stderr, "%s: machine option --record: only in a window (a headless run has no player to record)\n",
                     name.c_str());
        return exit_bad_option;
    }
    if ((options.bot || options.bots) && away != WhenAway::run_on) {
        std::fprintf(stderr, "%s: computer players play the network match only (brumnet)\n", name.c_str());
        return exit_bad_option;
    }
    // a folder that is not there would only show as the first missing file
    const bool data_given = !options.data_dir.empty();
    if (!data_given) options.data_dir = default_data_dir().string();
    std::error_code no_folder;
    if (!std::filesystem::is_directory(options.data_dir, no_folder)) {
        if (data_given) {
            std::fprintf(stderr, "%s: machine option --data: no folder '%s'\n", name.c_str(), options.data_dir.c_str());
            return exit_bad_option;
        }
        std::fprintf(stderr, "machine: no data folder at %s (--data names one)\n", options.data_dir.c_str());
    }
    WindowSetup setup;
    if (!options.headless) {
        // the settings that stay, under what the command line says
        std::string path = settings_path();
        std::optional<Settings> read = path.empty() ? Settings{} : read_settings(path);
        // a file that cannot be read is not written over at the end
        if (!read) path.clear();
        const Settings file = read.value_or(Settings{});
        apply_settings(options, file, path);
        // a --nosound of an earlier run would otherwise silence every later one unexplained
        if (!options.given.sound && !options.sound)
            std::fprintf(stderr, "machine: no sound, as %s keeps it from an earlier --nosound (--sound turns it on)\n",
                         path.c_str());
        MachineOptions plain;
        apply_settings(plain, file, path);
        setup.saved = settings_of(plain);
        setup.title = title ? title(argc, argv) : "Brumelt - " + name;
        // so that two windows of one computer can be told apart
        if (options.station) setup.title += " - station " + std::to_string(options.station);
    }
    pc::reset();
    // Facts of this computer: its console font, and its BLASTER, even an
    // empty one, over the machine's own.
    pc::set_text_font(read_gzip(console_font));
    if (const char* blaster = std::getenv("BLASTER")) pc::set_env("BLASTER", blaster);
    pc::set_data_dir(options.data_dir);
    pc::set_cwd(cwd);
    keep_scores(options.scores);
    boot();
    // before the window opens, so that they hold none of its connections
    std::optional<bot::Companions> companions;
    if (options.bots) companions.emplace(options);
    std::unique_ptr<ScriptedHost> machine_host;
    try {
        machine_host = make_host(options, name, std::move(setup));
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "%s: input script: %s\n", name.c_str(), e.what());
        return exit_script_error;
    } catch (const OutputError& e) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
        return exit_output_failed;
    } catch (const WindowModuleError& e) {
        std::fprintf(stderr, "%s: cannot open the window: %s (--headless runs without one)\n", name.c_str(), e.what());
        return exit_no_window;
    }
    if (!options.sound) pc::set_sound_device_available(false);
    long calendar = options.calendar                  ? *options.calendar
                    : machine_host->script_calendar() ? *machine_host->script_calendar()
                    : options.headless                ? pc::power_on_calendar
                                                      : long(std::time(nullptr));
    pc::set_host(machine_host.get());
    std::unique_ptr<pc::VirtualNetwork> virtual_net;
    if (!install_network(options, virtual_net)) {
        pc::set_host(nullptr);
        return exit_output_failed;
    }
    int code;
    try {
        machine_host->start(calendar);
        code = program(argc, argv);
        dos::exit(code);  // returning from main runs the exit handlers too
    } catch (const pc::ProgramExit& e) {
        code = e.code;
    }
    // the programs end with 1 only on an error they cannot play through
    if (code == 1) machine_host->fatal_error(pc::text_screen());
    pc::audio_close();
    pc::ipx_install(nullptr);  // the program's sockets close with it
    const bool log_written = pc::ipx_log_to("");
    if (!machine_host->finish_outputs() || !log_written) code = exit_output_failed;
    pc::set_host(nullptr);
    return code;
}

}  // namespace host
