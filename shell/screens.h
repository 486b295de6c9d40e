// The screens around the game: the title sequence, the menu with its help
// and credits, and the keyboard buffer they empty.
#pragma once

// The earlier build of the game runs with these differences: its menu quits
// without the farewell text, its high-score screen is silent, and each help
// scroll runs one line further. Its entry sets this before anything runs.
extern bool early_build;

// Returns at once when a key is waiting, and leaves that key waiting.
void intro();
// Returns when the player chooses to play; Escape ends the program here.
void menu();
void aide();
// Returns on a key without reading it.
void credits();
void clr_buf_kbd();
