// The program's last word on what it waits for (pc/prompt.h), for a host
// that shows keys on screen.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

struct Prompt {
    unsigned takes = 0;  // pc::Takes
    std::string keys;
    std::uint32_t changes = 0;  // 0: the program has said nothing yet
};

const Prompt& prompt_now();

}  // namespace pc
