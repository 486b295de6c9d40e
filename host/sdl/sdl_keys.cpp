#include "sdl_keys.h"

namespace host {

// SDL's scan codes are the USB HID usages the key table is written in.
static_assert(SDL_SCANCODE_ESCAPE == 0x29 && SDL_SCANCODE_KP_ENTER == 0x58 && SDL_SCANCODE_F1 == 0x3A &&
              SDL_SCANCODE_F11 == 0x44 && SDL_SCANCODE_INSERT == 0x49 && SDL_SCANCODE_UP == 0x52);

std::optional<KeyCode> named_key(SDL_Scancode scancode) { return key_for_usage(int(scancode)); }

std::optional<KeyCode> typed_key(const char* utf8) { return key_for_utf8(utf8); }

}  // namespace host
