#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/keys.h"

namespace {

using host::KeyCode;

// The window (USB usages, SDL's scan codes) and the page (KeyboardEvent.code)
// reach the same BIOS codes; keys that type a character are not named here.
TEST(HostKeys, TheWindowAndThePageNameTheSameKeys) {
    struct Case {
        int usage;
        const char* dom;
        std::optional<KeyCode> bios;
    } cases[] = {
        {0x29, "Escape", KeyCode{27, 0x01}},
        {0x28, "Enter", KeyCode{13, 0x1C}},
        {0x58, "NumpadEnter", KeyCode{13, 0x1C}},
        {0x2A, "Backspace", KeyCode{8, 0x0E}},
        {0x3A, "F1", KeyCode{0, 0x3B}},
        {0x44, "F11", KeyCode{0, 0x85}},
        {0x52, "ArrowUp", KeyCode{0, 0x48}},
        {0x4E, "PageDown", KeyCode{0, 0x51}},
        {0x4C, "Delete", KeyCode{0, 0x53}},
        {0x04, "KeyA", std::nullopt},
        {0x45, "F12", std::nullopt},  // the window's screenshot, the browser's tools
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::key_for_usage(c.usage), c.bios) << c.dom;
        EXPECT_EQ(host::key_for_dom_code(c.dom), c.bios) << c.dom;
    }
}

TEST(HostKeys, ATypedCharacterIsItsKeyOrItsCodePage437Byte) {
    struct Case {
        const char* utf8;
        std::optional<KeyCode> bios;
    } cases[] = {
        {"a", KeyCode{'a', 0x1E}},          {"A", KeyCode{'A', 0x1E}},      {"?", KeyCode{'?', 0x35}},
        {" ", KeyCode{' ', 0x39}},          {"\xC3\xA9", KeyCode{0x82, 0}},  // é
        {"\xE2\x96\xA0", KeyCode{0xFE, 0}},                                  // ■
        {"\xE2\x82\xAC", std::nullopt},                                      // € is not in code page 437
        {"\xF0\x9F\x98\x80", std::nullopt},                                  // nor beyond the BMP
    };
    for (const Case& c : cases) EXPECT_EQ(host::key_for_utf8(c.utf8), c.bios) << c.utf8;
}

}  // namespace
