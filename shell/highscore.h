// The high-score screen, and the ten-place table with its file BRUMELT.HIG,
// which the game keeps but never fills.
#pragma once
#include <cstddef>

#include "pc/types.h"

#pragma pack(push, 1)
struct entree_high_score {
    char nom[40];  // NUL-terminated
    word score;
};
struct highscore {
    entree_high_score hs[10];  // place 1 first
};
#pragma pack(pop)
static_assert(sizeof(entree_high_score) == 42 && offsetof(entree_high_score, score) == 40);
static_assert(sizeof(highscore) == 420);

// The picture and its music until a key; it shows no table, unless the
// player keeps scores of their own: then the table screen is set and shown
// instead.
void showhighscore();
extern void (*tablescreen)(word score);  // 0: no new score to enter
// The screen's start: the picture on display with its music; and its end.
void openhighscore(const char* picture);
void closehighscore();
int savehighscore(highscore* h);
int loadhighscore(highscore* h);
// Moves places b to 8 down one; place 9 is lost and place b keeps its
// entry until the caller writes a new one.
void shifthighscore(highscore* h, byte b);
