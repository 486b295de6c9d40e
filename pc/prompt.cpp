#include "pc/prompt.h"

#include "pc/internal/devices.h"
#include "pc/machine/prompt.h"

namespace pc {
namespace {

Prompt said;

}  // namespace

void prompt(unsigned takes, const char* keys) {
    if (said.changes && said.takes == takes && said.keys == keys) return;  // a poll loop says it again
    said.takes = takes;
    said.keys = keys;
    ++said.changes;
}

const Prompt& prompt_now() { return said; }

void prompt_reset() { said = Prompt{}; }

}  // namespace pc
