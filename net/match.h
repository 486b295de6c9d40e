// The match: the animals in their holes, shot at with the mouse.
#pragma once
#include "shell/options.h"

// A received record the match can use: slot, animal and hole inside their
// tables (4, 4 and 7 entries). Others are dropped.
struct joueur;
bool record_valide(const joueur& r);
void nivipx(options o);
