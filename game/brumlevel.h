// One level alone, set up as the game's entry does it, with the default
// options: for playing and testing a level before the whole game exists.
#pragma once

// argv[1], when given, is the level number (1 to 4), argv[2] the score it
// goes on from (level 1 always starts from 0); it prints the score at the end.
int brumlevel_main(int argc, char** argv);
