// SDL's keyboard in the PC's terms: the keys without a character by their
// scan code, typed characters (whatever the layout) by what they type.
#pragma once
#include <SDL.h>

#include <optional>

#include "host/keys.h"

namespace host {

std::optional<KeyCode> named_key(SDL_Scancode scancode);
// One character of an SDL text-input event (UTF-8); code page 437 beyond ASCII.
std::optional<KeyCode> typed_key(const char* utf8);

}  // namespace host
