// The command line on any words (one a line): the machine takes every word
// that starts with "--" or names the one it cannot take; the program's
// words stay in their order, and the game's words set what they name.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/machine_options.h"
#include "shell/startup.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& word) {
    std::fprintf(stderr, "%s: '%s'\n", what, word.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"brumelt"};
    std::string text(reinterpret_cast<const char*>(data), size);
    std::replace(text.begin(), text.end(), '\0', '\n');  // no word of a command line holds one
    for (std::size_t at = 0; at <= text.size() && words.size() < 64;) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int argc = int(words.size());
    try {
        host::take_machine_options(argc, argv.data());
    } catch (const host::OptionError& e) {
        if (!std::strstr(e.what(), "machine option --")) fail("an error that names no option", e.what());
        return 0;
    }
    if (argv[std::size_t(argc)] != nullptr) fail("the command line is not ended", "");
    std::vector<std::string> program;
    for (const std::string& w : words)
        if (w.rfind("--", 0) != 0) program.push_back(w);
    if (program.size() != std::size_t(argc)) fail("words lost or kept", std::to_string(argc));
    options o{};
    int brightness = 0;
    bool lefty = false, debug = false;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != program[std::size_t(i)]) fail("a program word moved", argv[i]);
        const std::string w = argv[i];
        const bool game = optionword(&o, argv[i]);
        if (game != (w == "+gamma" || w == "-gamma" || w == "+lefty" || w == "+debug")) fail("a game word", w);
        brightness += w == "+gamma" ? 5 : w == "-gamma" ? -5 : 0;
        lefty |= w == "+lefty";
        debug |= w == "+debug";
    }
    if (o.brightness != brightness || bool(o.lefty) != lefty || bool(o.fps) != debug) fail("the game's words", text);
    return 0;
}
