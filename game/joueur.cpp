/*
 * Puts a player record into its starting state: no weapons, ammunition, score or name, life at
 * 100.
 */
#include "game/joueur.h"

void initjoueur(joueur* j) {
    for (int i = 0; i < 4; ++i) {
        j->arme[i] = 0;
        j->ammo[i] = 0;
    }
    j->x = j->y = j->bout = 0;
    j->score = j->bal = j->bal_tou = 0;
    j->pad = 0;
    j->nom[0] = '\0';
    j->typspr = 0;
    j->present = 0;
    j->vie = 100;
    j->perso = 255;
    j->pts = 0;
}
