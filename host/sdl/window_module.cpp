// The window host as a module of its own: run() loads it only for a window,
// so that a headless run never loads SDL. The machine and the hosts' common
// code stay in the executable, which exports them to the module.
#include "window_host.h"

extern "C" host::ScriptedHost* brumelt_make_window_host(const host::MachineOptions& options,
                                                        const std::string& program_name, host::WindowSetup setup) {
    return new host::WindowHost(options, program_name, std::move(setup));
}
