// The entry of the single-player game and its cycle: title, menu, the four
// levels with the score carried, high scores, credits, and round again.
#pragma once

int brumelt_main(int argc, char** argv);
// The earlier build: the same game without its command line, farewell text
// and high-score music, with help scrolls one line longer.
int brumelt_early_main(int argc, char** argv);
