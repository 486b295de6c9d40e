// host::run in a page: the machine options from the page's address, the web
// host, the data folder and the console font packed into the page's files.
// The program's last picture stays in the page when it ends.
#include "host/run.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/machine_options.h"
#include "pc/dos.h"
#include "pc/machine/machine.h"
#include "pc/machine/network.h"
#include "pc/regs.h"
#include "web_host.h"

namespace host {
namespace {

// Where the build packs console-data's font, unpacked.
constexpr const char* page_console_font = "/consolefont.psf";

std::vector<byte> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The page reaches the network through a WebSocket relay alone.
void install_network(const MachineOptions& o) {
    if (o.ipx == MachineOptions::Ipx::relay) pc::ipx_install(pc::relay_link(o.relay));
}

}  // namespace

// A hidden page always stops the clock, for the network match too.
int run(int argc, char** argv, const char* cwd, int (*program)(int, char**), WindowTitle title, WhenAway) {
    std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "program";
    auto taken = program_machine_options(argc, argv, name);
    if (!taken) return exit_bad_option;
    MachineOptions options = *taken;
    pc::reset();
    pc::set_text_font(read_file(page_console_font));
    pc::set_data_dir(options.data_dir.empty() ? "/data" : options.data_dir);
    pc::set_cwd(cwd);
    set_video_mode(0x03);  // what DOS leaves behind before a program starts
    install_network(options);
    WebHost web(options, name);
    if (title) web.set_title(title(argc, argv));
    if (!options.sound) pc::set_sound_device_available(false);
    pc::set_host(&web);
    int code;
    try {
        web.start(options.calendar ? *options.calendar : long(std::time(nullptr)));
        code = program(argc, argv);
        dos::exit(code);
    } catch (const pc::ProgramExit& e) {
        code = e.code;
    }
    web.show_last_picture();
    pc::audio_close();
    pc::set_host(nullptr);
    return code;
}

}  // namespace host
