#include "modexlib/fatal.h"

#include <cstdarg>
#include <cstdio>

#include "modexlib/modexlib.h"
#include "pc/dos.h"

void modex_fatal(const char* fmt, ...) {
    char message[256];
    std::va_list args;
    va_start(args, fmt);
    std::vsnprintf(message, sizeof message, fmt, args);
    va_end(args);
    exit_modex();
    dos::printf("%s", message);
    dos::exit(1);
}
