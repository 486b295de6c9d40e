// One level alone, set up as the game's entry does it, with the options the
// game's command-line words give: for playing and testing a level.
#pragma once

// In any order, the game's words and, as the other words, the level number
// (1 to 4, 1 unless given) and then the score it goes on from (level 1
// always starts from 0); it prints the score at the end.
int brumlevel_main(int argc, char** argv);
