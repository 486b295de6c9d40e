// The console font of this computer, the text screen's font.
#pragma once
#include <string>
#include <vector>

#include "pc/types.h"

namespace host {

// console-data's font, a gzipped PSF1 file.
constexpr const char* console_font = "/usr/share/consolefonts/default8x16.psf.gz";

// The bytes of a gzipped file, or nothing when it cannot be read.
std::vector<byte> read_gzip(const std::string& path);

}  // namespace host
