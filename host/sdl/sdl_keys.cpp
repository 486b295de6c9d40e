#include "sdl_keys.h"

#include "pc/machine/cp437.h"

namespace host {

std::optional<KeyCode> named_key(SDL_Scancode scancode) {
    static constexpr struct {
        SDL_Scancode sdl;
        const char* name;
    } names[] = {
        {SDL_SCANCODE_ESCAPE, "Esc"},     {SDL_SCANCODE_RETURN, "Enter"},  {SDL_SCANCODE_KP_ENTER, "Enter"},
        {SDL_SCANCODE_BACKSPACE, "Backspace"}, {SDL_SCANCODE_TAB, "Tab"},  {SDL_SCANCODE_F1, "F1"},
        {SDL_SCANCODE_F2, "F2"},          {SDL_SCANCODE_F3, "F3"},         {SDL_SCANCODE_F4, "F4"},
        {SDL_SCANCODE_F5, "F5"},          {SDL_SCANCODE_F6, "F6"},         {SDL_SCANCODE_F7, "F7"},
        {SDL_SCANCODE_F8, "F8"},          {SDL_SCANCODE_F9, "F9"},         {SDL_SCANCODE_F10, "F10"},
        {SDL_SCANCODE_F11, "F11"},        {SDL_SCANCODE_HOME, "Home"},     {SDL_SCANCODE_UP, "Up"},
        {SDL_SCANCODE_PAGEUP, "PgUp"},    {SDL_SCANCODE_LEFT, "Left"},     {SDL_SCANCODE_RIGHT, "Right"},
        {SDL_SCANCODE_END, "End"},        {SDL_SCANCODE_DOWN, "Down"},     {SDL_SCANCODE_PAGEDOWN, "PgDn"},
        {SDL_SCANCODE_INSERT, "Ins"},     {SDL_SCANCODE_DELETE, "Del"},
    };
    for (const auto& n : names)
        if (n.sdl == scancode) return key_by_name(n.name);
    return std::nullopt;
}

std::optional<KeyCode> typed_key(const char* utf8) {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    char32_t u;
    if (s[0] < 0x80) {
        u = s[0];
    } else if ((s[0] & 0xE0) == 0xC0 && s[1]) {
        u = char32_t(s[0] & 0x1F) << 6 | (s[1] & 0x3F);
    } else if ((s[0] & 0xF0) == 0xE0 && s[1] && s[2]) {
        u = char32_t(s[0] & 0x0F) << 12 | char32_t(s[1] & 0x3F) << 6 | (s[2] & 0x3F);
    } else {
        return std::nullopt;
    }
    if (u < 0x80) return key_for_char(char(u));
    // beyond ASCII the BIOS has no scan code to give but the character itself
    for (int c = 0x80; c < 0x100; ++c)
        if (pc::cp437_to_unicode(byte(c)) == u) return KeyCode{byte(c), 0};
    return std::nullopt;
}

}  // namespace host
