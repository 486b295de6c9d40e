// The PC keyboard as the BIOS reports it: a scan code and an ASCII code per
// key, with and without Shift; extended keys have ASCII 0. Input scripts
// and the window host name keys the same way.
#pragma once
#include <optional>
#include <string>

#include "pc/types.h"

namespace host {

struct KeyCode {
    byte ascii, scan;
    bool operator==(const KeyCode&) const = default;
};

// "Esc", "Enter", "Up", "F1", ... or one printable character ("a", "A", "?").
std::optional<KeyCode> key_by_name(const std::string& name);
// The key that types the character c, with Shift when it needs it.
std::optional<KeyCode> key_for_char(char c);
// The name the script format writes for a key code, or "0xAA:0xSS" when the
// code has no name.
std::string key_name(KeyCode k);

}  // namespace host
