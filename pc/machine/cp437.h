// Code page 437, the character set of the programs' texts and of the text
// screen's font.
#pragma once
#include <string>
#include <string_view>

#include "pc/types.h"

namespace pc {

// The character the byte shows on the text screen.
char32_t cp437_to_unicode(byte c);
// The same in UTF-8, for a terminal; the controls a console acts on (bell,
// backspace, tab, line feed, carriage return) pass through as they are.
std::string cp437_to_utf8(std::string_view bytes);

}  // namespace pc
