/*
 * Collects makers in one list and routes their output to the file writers.
 */
#include "registry.h"

#include "pcxfile.h"

namespace content {

std::vector<Item>& registry() {
    // Created on the first call, so makers can register during static initialisation in whatever
    // order the files start.
    static std::vector<Item> items;
    return items;
}

bool register_item(const char* name, Maker make) {
    registry().push_back({name, make});
    return true;
}

void Output::picture(const std::string& name, const Image& img) const {
    write_pcx(data_dir + "/pcx/" + name + ".pcx", img);
}

void Output::sounds(const std::string& name, const std::vector<Sound>& s) const {
    write_snd(data_dir + "/snd/" + name + ".snd", s);
}

}  // namespace content
