// The content generator: makes every picture and sound file of the game
// from the sources in this folder. Usage: makecontent <source dir> <data dir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "lib/registry.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <content source dir> <data dir>\n", argv[0]);
        return 2;
    }
    content::Output out{argv[2], argv[1]};
    std::filesystem::create_directories(out.data_dir + "/pcx");
    std::filesystem::create_directories(out.data_dir + "/snd");
    auto items = content::registry();
    std::sort(items.begin(), items.end(),
              [](const content::Item& a, const content::Item& b) { return std::string(a.name) < b.name; });
    for (const content::Item& it : items) {
        try {
            it.make(out);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "makecontent: %s: %s\n", it.name, e.what());
            return 1;
        }
    }
    return 0;
}
