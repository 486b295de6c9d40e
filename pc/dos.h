// The DOS and C-library services the programs use that need the machine:
// the console, files through the virtual drive, exit and its handlers, the
// environment, the clocks, the keyboard and the random generator. They keep
// the names the programs know, inside namespace dos so that they never mix
// with the host's own C library.
#pragma once
#include <cstddef>
#include <cstdio>

#include "pc/types.h"

namespace dos {

constexpr double CLK_TCK = 18.2;

// Console output: to the text screen and to the terminal. The bytes are
// code page 437 (FEh is the bullet, 82h e acute, 87h c cedilla).
int printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void clrscr();

// Files on the virtual drive. 'path' is a DOS path, relative to the current
// directory (C:\BIN for brumelt, C:\PCX for brumnet) or absolute; names match
// without regard to case; a path that would leave the drive is not found.
std::FILE* fopen(const char* path, const char* mode);
// The whole new content of the file 'path', which takes the old file's
// place only once every byte is written: 1 when it did, else 0 with the old
// file as it was.
int writefile(const char* path, const void* data, std::size_t size);

// Ends the program: runs the handlers registered with atexit, last first,
// then stops the machine with the exit code. Never returns.
[[noreturn]] void exit(int code);
int atexit(void (*handler)());

const char* getenv(const char* name);

long clock();        // timer ticks since start, 18.2 per second
long time(long* t);  // calendar time in whole seconds
void delay(unsigned ms);
int kbhit();  // 1 when the type-ahead buffer holds a key
int getch();  // waits; an extended key gives 0, then its scan code
int rand();   // 0 to 32767; the same sequence for a seed everywhere
void srand(unsigned seed);
// The far heap: blocks of conventional memory, all of them given back when
// the program ends, however it ends. farmalloc gives null when none is left.
void* farmalloc(dword bytes);
void farfree(void* block);
dword farcoreleft();  // free conventional memory of the far heap, in bytes
void disable();       // interrupt flag off / on
void enable();

}  // namespace dos
