// The settings file's reader on any text: it reads settings or names the
// damaged line, and what it read, written back, reads back the same.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > host::settings_limit) return 0;  // the file layer reads no more
    int damaged = 0;
    const host::Settings s = host::parse_settings(std::string(reinterpret_cast<const char*>(data), size), damaged);
    if (damaged && s != host::Settings{}) {
        std::fprintf(stderr, "a damaged file gave settings\n");
        std::abort();
    }
    const std::string text = host::settings_text(s);
    int again_damaged = 0;
    const host::Settings again = host::parse_settings(text, again_damaged);
    if (again_damaged || again != s) {
        std::fprintf(stderr, "written settings read back otherwise (line %d):\n%s", again_damaged, text.c_str());
        std::abort();
    }
    return 0;
}
