// The PC keyboard as the BIOS reports it: a scan code and an ASCII code per
// key, with and without Shift; extended keys have ASCII 0. Input scripts
// and the window host name keys the same way.
#pragma once
#include <optional>
#include <string>
#include <string_view>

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
// The keys without a character, as the hosts' keyboards name them: by the
// key's USB HID usage (SDL's scan codes are these) or by a web page's
// KeyboardEvent.code. One table for both, so the window and the page map
// the same keys.
std::optional<KeyCode> key_for_usage(int usage);
std::optional<KeyCode> key_for_dom_code(std::string_view code);
// One typed character in UTF-8; beyond ASCII the code page 437 character.
std::optional<KeyCode> key_for_utf8(const char* utf8);
// The name the script format writes for a key code, or "0xAA:0xSS" when the
// code has no name.
std::string key_name(KeyCode k);

}  // namespace host
