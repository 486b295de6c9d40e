#include "shell/blockfile.h"

#include <algorithm>
#include <vector>

#include "pc/dos.h"

// Never truncated first: a failed save leaves the last good record.
int saveblock(const char* name, const void* block, std::size_t size) { return dos::writefile(name, block, size); }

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
