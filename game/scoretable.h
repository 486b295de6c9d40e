// The player's own high scores, an option of ours (the machine turns it
// on): the high-score screen shows the table of BRUMELT.HIG in the game's
// letters, and a game's score that beats its last place takes that place
// with the name the player types.
#pragma once
#include "pc/types.h"
#include "shell/highscore.h"

constexpr int longueur_nom = 30;  // the most letters a typed name takes: what the row holds

// Where the letters stand on the table's picture, highscr2, whose rows the
// content generator draws here: ten rows from 'first', 'pitch' apart, the
// name at 'name_x', the score's five places at 'score_x', a message line.
namespace tablerows {
constexpr int first = 50, pitch = 13, name_x = 56, score_x = 258, message_y = 187;
}

bool own_scores();
// The place (0 to 9) a score takes: above the first it beats; -1 when it
// beats none, the last place included.
int scoreplace(const highscore& h, word score);
// The table screen; 'score' is a game's result (0 from the menu: nothing
// to enter). Loads the table, enters the score where it belongs with the
// name typed (Enter ends it), saves the table and says so when the save
// fails, then waits for a key.
void showscoretable(word score);
