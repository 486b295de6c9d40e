/*
 * Translates keys between the forms the host uses (USB usages, browser key codes, UTF-8 text,
 * names) and the BIOS pair of character and scan code. Two constant tables carry it: host_keys
 * turns a usage or browser code into a name, and keys turns a name or character into the pair.
 * Lookups that find nothing return nullopt, while key_name goes the other way and has a text for
 * every pair.
 */
#include "keys.h"

#include <strings.h>
#include <cstdio>

#include "pc/machine/cp437.h"

namespace host {
namespace {

// One key of a US layout. An ascii of 0 marks a key that gives no character, so only its scan code
// identifies it.
struct PcKey {
    const char* name;  // null for the keys named by their character
    byte scan, ascii, shifted;
};

// clang-format off
constexpr PcKey keys[] = {
    {"Esc", 0x01, 27, 27},       {nullptr, 0x02, '1', '!'},   {nullptr, 0x03, '2', '@'},
    {nullptr, 0x04, '3', '#'},   {nullptr, 0x05, '4', '$'},   {nullptr, 0x06, '5', '%'},
    {nullptr, 0x07, '6', '^'},   {nullptr, 0x08, '7', '&'},   {nullptr, 0x09, '8', '*'},
    {nullptr, 0x0A, '9', '('},   {nullptr, 0x0B, '0', ')'},   {nullptr, 0x0C, '-', '_'},
    {nullptr, 0x0D, '=', '+'},   {"Backspace", 0x0E, 8, 8},   {"Tab", 0x0F, 9, 0},
    {nullptr, 0x10, 'q', 'Q'},   {nullptr, 0x11, 'w', 'W'},   {nullptr, 0x12, 'e', 'E'},
    {nullptr, 0x13, 'r', 'R'},   {nullptr, 0x14, 't', 'T'},   {nullptr, 0x15, 'y', 'Y'},
    {nullptr, 0x16, 'u', 'U'},   {nullptr, 0x17, 'i', 'I'},   {nullptr, 0x18, 'o', 'O'},
    {nullptr, 0x19, 'p', 'P'},   {nullptr, 0x1A, '[', '{'},   {nullptr, 0x1B, ']', '}'},
    {"Enter", 0x1C, 13, 13},     {nullptr, 0x1E, 'a', 'A'},   {nullptr, 0x1F, 's', 'S'},
    {nullptr, 0x20, 'd', 'D'},   {nullptr, 0x21, 'f', 'F'},   {nullptr, 0x22, 'g', 'G'},
    {nullptr, 0x23, 'h', 'H'},   {nullptr, 0x24, 'j', 'J'},   {nullptr, 0x25, 'k', 'K'},
    {nullptr, 0x26, 'l', 'L'},   {nullptr, 0x27, ';', ':'},   {nullptr, 0x28, '\'', '"'},
    {nullptr, 0x29, '`', '~'},   {nullptr, 0x2B, '\\', '|'},  {nullptr, 0x2C, 'z', 'Z'},
    {nullptr, 0x2D, 'x', 'X'},   {nullptr, 0x2E, 'c', 'C'},   {nullptr, 0x2F, 'v', 'V'},
    {nullptr, 0x30, 'b', 'B'},   {nullptr, 0x31, 'n', 'N'},   {nullptr, 0x32, 'm', 'M'},
    {nullptr, 0x33, ',', '<'},   {nullptr, 0x34, '.', '>'},   {nullptr, 0x35, '/', '?'},
    {"Space", 0x39, ' ', ' '},   {"F1", 0x3B, 0, 0},          {"F2", 0x3C, 0, 0},
    {"F3", 0x3D, 0, 0},          {"F4", 0x3E, 0, 0},          {"F5", 0x3F, 0, 0},
    {"F6", 0x40, 0, 0},          {"F7", 0x41, 0, 0},          {"F8", 0x42, 0, 0},
    {"F9", 0x43, 0, 0},          {"F10", 0x44, 0, 0},         {"Home", 0x47, 0, 0},
    {"Up", 0x48, 0, 0},          {"PgUp", 0x49, 0, 0},        {"Left", 0x4B, 0, 0},
    {"Right", 0x4D, 0, 0},       {"End", 0x4F, 0, 0},         {"Down", 0x50, 0, 0},
    {"PgDn", 0x51, 0, 0},        {"Ins", 0x52, 0, 0},         {"Del", 0x53, 0, 0},
    {"F11", 0x85, 0, 0},         {"F12", 0x86, 0, 0},
};
// clang-format on

struct HostKey {
    // Either this or dom finds the row; name must then match an entry of keys, or the lookup gives
    // nullopt.
    int usage;        // USB HID usage
    const char* dom;  // KeyboardEvent.code
    const char* name;
};

// clang-format off
constexpr HostKey host_keys[] = {
    {0x29, "Escape", "Esc"},   {0x28, "Enter", "Enter"},     {0x58, "NumpadEnter", "Enter"},
    {0x2A, "Backspace", "Backspace"}, {0x2B, "Tab", "Tab"},  {0x3A, "F1", "F1"},
    {0x3B, "F2", "F2"},        {0x3C, "F3", "F3"},           {0x3D, "F4", "F4"},
    {0x3E, "F5", "F5"},        {0x3F, "F6", "F6"},           {0x40, "F7", "F7"},
    {0x41, "F8", "F8"},        {0x42, "F9", "F9"},           {0x43, "F10", "F10"},
    {0x44, "F11", "F11"},      {0x4A, "Home", "Home"},       {0x52, "ArrowUp", "Up"},
    {0x4B, "PageUp", "PgUp"},  {0x50, "ArrowLeft", "Left"},  {0x4F, "ArrowRight", "Right"},
    {0x4D, "End", "End"},      {0x51, "ArrowDown", "Down"},  {0x4E, "PageDown", "PgDn"},
    {0x49, "Insert", "Ins"},   {0x4C, "Delete", "Del"},
};
// clang-format on

}  // namespace

// Knows only the keys listed in host_keys. Letters and digits are not there and give nullopt; they
// are found by their character instead.
std::optional<KeyCode> key_for_usage(int usage) {
    for (const HostKey& k : host_keys)
        if (k.usage == usage) return key_by_name(k.name);
    return std::nullopt;
}

std::optional<KeyCode> key_for_dom_code(std::string_view code) {
    for (const HostKey& k : host_keys)
        if (k.dom == code) return key_by_name(k.name);
    return std::nullopt;
}

// Decodes the first character only, from one to three bytes. The tests of s[1] and s[2] stop at
// the final null of a string cut short. For é, the bytes C3 A9 give 3 << 6 | 0x29 = 0xE9, which
// code page 437 holds at 0x82, so the result is character 0x82 with scan code 0.
std::optional<KeyCode> key_for_utf8(const char* utf8) {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    char32_t u;
    if (s[0] < 0x80) {
        u = s[0];
    } else if ((s[0] & 0xE0) == 0xC0 && s[1]) {
        u = char32_t(s[0] & 0x1F) << 6 | (s[1] & 0x3F);
    } else if ((s[0] & 0xF0) == 0xE0 && s[1] && s[2]) {
        u = char32_t(s[0] & 0x0F) << 12 | char32_t(s[1] & 0x3F) << 6 | (s[2] & 0x3F);
    } else {
        // Four-byte sequences and stray continuation bytes end here.
        return std::nullopt;
    }
    if (u < 0x80) return key_for_char(char(u));
    // beyond ASCII the BIOS has no scan code to give but the character itself
    for (int c = 0x80; c < 0x100; ++c)
        if (pc::cp437_to_unicode(byte(c)) == u) return KeyCode{byte(c), 0};
    return std::nullopt;
}

// A single printable character keeps its case, so a and A give different codes, while longer names
// match in any case. A lone space is not accepted; its name is Space.
std::optional<KeyCode> key_by_name(const std::string& name) {
    if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F) return key_for_char(name[0]);
    for (const PcKey& k : keys)
        if (k.name && strcasecmp(k.name, name.c_str()) == 0) return KeyCode{k.ascii, k.scan};
    return std::nullopt;
}

std::optional<KeyCode> key_for_char(char c) {
    for (const PcKey& k : keys) {
        // Named keys are skipped so that control characters such as 13 or 27 do not match Enter or
        // Esc, nor 0 the function keys. Space is the one named key that can be found by its
        // character.
        if (k.name && c != ' ') continue;
        if (byte(c) == k.ascii) return KeyCode{k.ascii, k.scan};
        // A and a share scan code 0x1E; only the character in the result differs.
        if (byte(c) == k.shifted) return KeyCode{k.shifted, k.scan};
    }
    return std::nullopt;
}

// Both scan code and character must fit. Scan code 0x0F with character 9 is Tab, but with
// character 0 it falls through to the text 0x00:0x0F, a form key_by_name does not read back.
std::string key_name(KeyCode code) {
    for (const PcKey& k : keys) {
        if (k.scan != code.scan) continue;
        if (k.name && code.ascii == k.ascii) return k.name;
        if (!k.name && (code.ascii == k.ascii || code.ascii == k.shifted)) return std::string(1, char(code.ascii));
    }
    char raw[16];
    std::snprintf(raw, sizeof raw, "0x%02X:0x%02X", code.ascii, code.scan);
    return raw;
}

}  // namespace host
