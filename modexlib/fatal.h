// How the library ends the program on a failure it cannot play through.
#pragma once

// Gives the text screen back, prints the message and exits with code 1.
[[noreturn]] void modex_fatal(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
