// One level alone, set up as the game's entry does it, with the options the
// game's command-line words give: for playing and testing a level.
#pragma once

// The level number (1 unless given) and the game's words in any order; it
// prints the score at the end.
int brumlevel_main(int argc, char** argv);
