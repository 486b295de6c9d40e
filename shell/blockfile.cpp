/*
 * Moves a record to or from disk as a single fwrite or fread item, so a transfer counts as done
 * only when its full size went through.
 */
#include "shell/blockfile.h"

#include <algorithm>
#include <vector>

#include "pc/dos.h"

int saveblock(const char* name, const void* block, std::size_t size) {
    std::FILE* f = dos::fopen(name, "wb");
    if (!f) return 0;
    bool written = std::fwrite(block, size, 1, f) == 1;
    // The block reaches the file only when it is closed.
    bool closed = std::fclose(f) == 0;
    return written && closed;
}

int loadblock(const char* name, void* block, std::size_t size) {
    std::FILE* f = dos::fopen(name, "rb");
    if (!f) return 0;
    // A scratch buffer takes the read because fread may store part of a short file before it
    // fails.
    std::vector<unsigned char> read(size);
    bool whole = std::fread(read.data(), size, 1, f) == 1;
    std::fclose(f);
    if (whole) std::copy(read.begin(), read.end(), static_cast<unsigned char*>(block));
    return whole;
}
