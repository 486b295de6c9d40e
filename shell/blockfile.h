// A record kept as one raw block in a file of the current directory, as the
// configuration and high-score files are.
#pragma once
#include <cstddef>

// 1 when the whole block was written, else 0 with the file as it was.
int saveblock(const char* name, const void* block, std::size_t size);
// 1 when 'size' bytes were read; a missing or short file leaves the block
// as it was and gives 0.
int loadblock(const char* name, void* block, std::size_t size);
