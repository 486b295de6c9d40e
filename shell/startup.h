// What the game's entry does before its cycle: the options it starts from,
// the words of its command line, and the start-up order on the text screen.
#pragma once

#include "shell/options.h"

// The record before the command line is read (bout is left to the levels).
options defaultoptions();
// One command-line word, compared whole and case-sensitively: "+gamma",
// "-gamma", "+lefty" or "+debug" changes o and gives true; any other word
// changes nothing.
bool optionword(options* o, const char* word);
// Every word after the program name, first to last; the effects add up.
void readargs(options* o, int argc, char** argv);
// The checks, the mouse, the sound card and the random seed, in that order;
// a check that fails ends the program.
void startup();
