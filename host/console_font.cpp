/*
 * Unpacks a gzipped file into memory, 16 KB at a time; a file that cannot be opened gives an empty
 * vector.
 */
#include "console_font.h"

#include <zlib.h>

namespace host {

std::vector<byte> read_gzip(const std::string& path) {
    std::vector<byte> data;
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return data;
    byte chunk[16384];
    int n;
    while ((n = gzread(f, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + n);
    gzclose(f);
    return data;
}

}  // namespace host
