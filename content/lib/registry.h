// Every picture and sound file the generator makes registers itself here
// from the file that draws it, so each art file stands alone.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "image.h"
#include "sndfile.h"

namespace content {

struct Output {
    std::string data_dir;    // pictures go to data_dir/pcx, sounds to data_dir/snd
    std::string source_dir;  // the repository's content/ folder (for .pix files)
    void picture(const std::string& name, const Image& img) const;            // name without ".pcx"
    void sounds(const std::string& name, const std::vector<Sound>& s) const;  // name without ".snd"
};

using Maker = void (*)(const Output&);

struct Item {
    const char* name;
    Maker make;
};

std::vector<Item>& registry();
bool register_item(const char* name, Maker make);

}  // namespace content

// Defines and registers one maker: CONTENT_MAKER(level1) { out.picture("ecran01", img); }
#define CONTENT_MAKER(id)                                                                        \
    static void make_##id(const content::Output& out);                                           \
    [[maybe_unused]] static const bool registered_##id = content::register_item(#id, make_##id); \
    static void make_##id(const content::Output& out)
