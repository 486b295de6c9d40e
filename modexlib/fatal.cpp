#include "modexlib/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "modexlib/modexlib.h"
#include "pc/dos.h"

void modex_fatal(const char* fmt, ...) {
    // Formatted before the mode change, sized to fit: a file name may be of
    // any length.
    std::va_list args, again;
    va_start(args, fmt);
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, args);
    std::vector<char> message(std::size_t(length > 0 ? length : 0) + 1);
    std::vsnprintf(message.data(), message.size(), fmt, again);
    va_end(again);
    va_end(args);
    exit_modex();
    dos::printf("%s", message.data());
    dos::exit(1);
}
