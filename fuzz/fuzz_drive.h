// What the fuzz targets share: a data folder of their own, in which each
// input becomes the one file the loader under test opens.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "pc/machine/machine.h"

namespace fuzz {

// A fresh machine whose drive C: holds 'data' as C:\<folder>\<name>.
inline void power_on_with(const char* folder, const char* name, const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path root = [] {
        auto dir = std::filesystem::temp_directory_path() / ("brumelt-fuzz-" + std::to_string(::getpid()));
        for (const char* sub : {"pcx", "snd", "bin"}) std::filesystem::create_directories(dir / sub);
        return dir;
    }();
    pc::reset();
    pc::set_data_dir(root.string());
    std::ofstream(root / folder / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace fuzz
