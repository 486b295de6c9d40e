// What the program waits for now, said to the machine as a DOS program
// could write it to a debug port: nothing the machine does or shows
// changes; a host may offer the keys it names as buttons (a page on a phone
// has no keyboard).
#pragma once

namespace pc {

enum Takes : unsigned {
    any_key = 1,
    a_line = 2,        // typed characters, Backspace and Enter: a name
    right_button = 4,  // the mouse's
};

// 'takes' from Takes; 'keys' the other keys taken, as getch gives them
// (a capital stands for both cases).
void prompt(unsigned takes, const char* keys = "");

}  // namespace pc
