// The player record: what a player holds, aims at and has scored. Its bytes
// are also the payload of every network packet, so the layout is fixed.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#include "pc/types.h"

struct joueur {
    byte arme[4];  // [0] automatic fire, [1] bazooka, [2] magic
    byte nbarme;
    byte pad;
    word ammo[4];  // [1] bazooka rockets
    word x, y;     // cursor, playfield pixels
    word bout;     // buttons of this frame
    word score;
    word bal;
    word bal_tou;  // hits in this level
    char nom[14];
    byte num_joueur;
    byte typspr;
    byte present;
    byte position;
    std::int16_t vie;
    byte perso;  // slot hit by the latest shot, 255 = nobody
    byte pts;
    std::int16_t sy;
    std::int16_t cache;
};

// The record travels as it lies in memory.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(joueur) == 52);
static_assert(offsetof(joueur, nbarme) == 4 && offsetof(joueur, ammo) == 6 && offsetof(joueur, x) == 14);
static_assert(offsetof(joueur, y) == 16 && offsetof(joueur, bout) == 18 && offsetof(joueur, score) == 20);
static_assert(offsetof(joueur, bal) == 22 && offsetof(joueur, bal_tou) == 24 && offsetof(joueur, nom) == 26);
static_assert(offsetof(joueur, num_joueur) == 40 && offsetof(joueur, typspr) == 41);
static_assert(offsetof(joueur, present) == 42 && offsetof(joueur, position) == 43);
static_assert(offsetof(joueur, vie) == 44 && offsetof(joueur, perso) == 46 && offsetof(joueur, pts) == 47);
static_assert(offsetof(joueur, sy) == 48 && offsetof(joueur, cache) == 50);

// The starting state; nbarme, num_joueur, position, sy and cache are kept.
void initjoueur(joueur* j);
