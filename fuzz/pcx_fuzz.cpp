// The picture loader on any file: it loads or ends the program with one of
// its messages, and never reads or writes outside its buffers.
#include <cstdlib>
#include <string>

#include "fuzz_drive.h"
#include "modexlib/modexlib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::power_on_with("pcx", "f.pcx", data, size);
    try {
        loadpcx("..\\pcx\\f.pcx");
    } catch (const pc::ProgramExit& e) {
        // An end without a word is a fault.
        if (e.code != 1 || pc::console_log().empty()) std::abort();
    }
    return 0;
}
