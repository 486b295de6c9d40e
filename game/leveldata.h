// The content of every level as data: which sheet, which rectangle of it,
// which array element it becomes and with which start values; where the
// marmots stand; how they move. loadmon and loadchiffres read these tables,
// and so may any tool that checks or draws the sheets.
#pragma once
#include <cstdint>
#include <span>

#include "pc/types.h"

namespace leveldata {

// The level array a picture is cut into.
enum class tableau : byte { monstre, decor, soleil, bonus, chiffre };

// One cut: rectangle (x, y, w, h) of the sheet loaded last, stored as
// element `index` of `dest`, then given its start values (0 when not listed).
struct piece {
    tableau dest;
    byte index;
    std::int16_t x, y, w, h;
    std::int16_t px = 0, py = 0, vx = 0, vy = 0;
};

// A sheet and the cuts made from it, in order, right after it is loaded.
struct sheet {
    const char* file;
    std::span<const piece> cuts;
};

// A marmot's hole: left edge, rest line and kind.
struct trou {
    std::int16_t x, y;
    byte typspr;
};

// Frame counts of an appearance: end of the rise, start of the descent, end.
struct mouvement {
    std::int16_t d1, d2, d3;
};

struct niveau {
    std::int16_t numero;
    std::span<const sheet> sheets;
    // The marmot records are written once this many sheets are loaded.
    std::size_t marmots_after;
    std::span<const trou> marmots;
    mouvement mvt;
};

// States of a bonus object, held in its vx.
namespace etat {
inline constexpr std::int16_t attente = 1;  // waiting: neither shown nor hittable
inline constexpr std::int16_t actif = 2;    // shown and hittable; a pop-up counts its frames on from here
inline constexpr std::int16_t duree = 30;   // frames a pop-up stays up
inline constexpr std::int16_t lache = -30;  // level 2's flyer just hit: drops its bonus in the next frame
}  // namespace etat

// Out of sight: the banners before the reward (px) and the bonus message
// once down (py); the banners after crossing.
inline constexpr std::int16_t gare = -200;
inline constexpr std::int16_t passee = -201;
// The bonus message's py set by a hit: the message starts.
inline constexpr std::int16_t depart_message = -50;

// The HUD pictures past the ten digits.
namespace hud_index {
inline constexpr int label = 10;       // "score"
inline constexpr int message = 11;     // the bonus message
inline constexpr int banderole1 = 12;  // the reward banners, crossing to the right
inline constexpr int banderole2 = 13;  // and to the left
inline constexpr int arme = 14;        // level 1: automatic-fire label; 2 and 4: the bazooka
inline constexpr int munition = 15;    // a rocket
}  // namespace hud_index

using enum tableau;

// clang-format off
// ---- level 1: one sheet ----
inline constexpr piece sprite01[] = {
    {monstre, 0, 41, 14, 20, 25},
    {monstre, 1, 66, 22, 14, 17},
    {monstre, 2, 111, 22, 8, 9},
    {monstre, 3, 20, 14, 19, 26},
    {monstre, 4, 94, 22, 13, 18},
    {monstre, 5, 129, 21, 7, 9},
    {decor, 0, 0, 42, 97, 35, 48, 165},
    {decor, 1, 165, 65, 39, 13, 219, 106},
    {decor, 2, 209, 34, 97, 44, 126, 104},
    {decor, 3, 0, 77, 36, 27, 119, 82},
    {decor, 4, 37, 78, 41, 38, 67, 94},
    {decor, 5, 81, 77, 40, 34, 260, 100},
    {decor, 6, 126, 77, 32, 15, 31, 82},
    {decor, 7, 98, 40, 63, 37, 199, 142},
    {soleil, 0, 0, 124, 37, 36, 115, 0},
    {bonus, 0, 170, 19, 5, 10, 140, 48, 1},
    {bonus, 1, 142, 22, 10, 12, 171, 128, 1, 25},
    {bonus, 2, 157, 23, 6, 3, 43, 88, 1, 50},
};
inline constexpr sheet niveau1_sheets[] = {{"sprite01.pcx", sprite01}};
inline constexpr trou niveau1_marmots[] = {
    {150, 199, 0}, {41, 82, 2},  {84, 94, 2},   {270, 100, 0}, {113, 164, 0},
    {232, 106, 2}, {132, 82, 1}, {166, 102, 0}, {222, 137, 0},
};

// ---- level 2 ----
inline constexpr piece sprite02[] = {
    {monstre, 0, 0, 0, 25, 27},
    {monstre, 1, 36, 0, 19, 26},
    {monstre, 2, 69, 0, 19, 22},
    {monstre, 3, 0, 30, 24, 28},
    {monstre, 4, 36, 34, 19, 26},
    {monstre, 5, 69, 26, 16, 18},
    {bonus, 3, 127, 0, 12, 23, -50, 10, 1, 15},
    {bonus, 4, 151, 0, 9, 13, -200, -200, 1, 25},
    {bonus, 5, 169, 0, 32, 10, 320, 40, 1, 10},
    {bonus, 6, 207, 0, 9, 7, 31, 128, 1, 10},
    {bonus, 7, 220, 0, 21, 9, 1, 1, 1, 75},
    {bonus, 8, 252, 0, 14, 15, 220, 80, 1, 25},
    {bonus, 9, 272, 0, 4, 8, 184, 84, 1, 30},
    {bonus, 10, 272, 0, 4, 8, 3, 93, 1, 30},
};
inline constexpr piece explos02[] = {
    {bonus, 11, 0, 0, 16, 14},  {bonus, 12, 20, 0, 25, 18},   {bonus, 13, 48, 0, 26, 20},
    {bonus, 14, 76, 0, 45, 37}, {bonus, 15, 125, 0, 89, 63},
};
inline constexpr piece decor02[] = {
    {decor, 0, 75, 135, 92, 49, 75, 135},   {decor, 1, 0, 0, 96, 58, 0, 0},
    {decor, 2, 192, 114, 49, 35, 192, 114}, {decor, 3, 148, 147, 28, 30, 148, 147},
    {decor, 4, 0, 90, 23, 110, 0, 90},      {decor, 5, 200, 49, 56, 12, 200, 49},
    {decor, 6, 212, 76, 32, 18, 212, 76},   {decor, 7, 275, 80, 45, 63, 275, 80},
    {decor, 8, 234, 145, 86, 55, 234, 145},
};
inline constexpr piece eau01[] = {{bonus, 0, 0, 0, 210, 66}};
inline constexpr piece eau02[] = {{bonus, 1, 0, 0, 210, 66}};
inline constexpr piece eau03[] = {{bonus, 2, 0, 0, 210, 66}};
inline constexpr sheet niveau2_sheets[] = {
    {"sprite02.pcx", sprite02}, {"explos02.pcx", explos02}, {"decor02.pcx", decor02},
    {"eau01.pcx", eau01},       {"eau02.pcx", eau02},       {"eau03.pcx", eau03},
};
inline constexpr trou niveau2_marmots[] = {
    {108, 144, 0}, {152, 148, 2}, {192, 116, 0}, {222, 115, 2},
    {254, 150, 1}, {0, 150, 1},   {305, 97, 2},  {50, 199, 0},
};

// ---- level 3: kinds 0 and 2 only, no pictures for kind 1 ----
inline constexpr piece sprite03[] = {
    {monstre, 0, 0, 50, 44, 29},
    {monstre, 3, 0, 79, 44, 29},
    {monstre, 2, 46, 67, 21, 15},
    {monstre, 5, 46, 81, 22, 15},
    {bonus, 0, 46, 50, 42, 17, 320, 26, 1, 1},
    {bonus, 1, 0, 0, 102, 24, 0, 5, 1},
    {bonus, 2, 0, 24, 103, 26, 0, 0, 1},
    {bonus, 3, 102, 0, 46, 19, 0, 15, 1},
    {bonus, 4, 104, 25, 32, 19, 0, 20, 1},
    {bonus, 5, 0, 50, 44, 29, 263, 163, 1, 5},
    {bonus, 6, 0, 130, 5, 5, 217, 50, 1, 60},
    {bonus, 7, 0, 116, 16, 10, 70, 60, 1, 10},
    {bonus, 8, 0, 116, 16, 10, 150, 90, 1, 10},
};
inline constexpr piece eclairs[] = {
    {bonus, 9, 0, 0, 90, 200},   {bonus, 10, 88, 0, 70, 190}, {bonus, 11, 156, 6, 80, 180},
    {bonus, 12, 240, 5, 30, 70}, {bonus, 13, 290, 10, 30, 90},
};
inline constexpr piece decor03[] = {
    {decor, 0, 0, 56, 34, 60, 0, 56},         {decor, 1, 0, 140, 71, 53, 0, 140},
    {decor, 2, 88, 146, 23, 24, 88, 146},     {decor, 3, 122, 182, 50, 18, 122, 182},
    {decor, 4, 117, 109, 32, 29, 117, 109},   {decor, 5, 194, 109, 65, 41, 194, 109},
    {decor, 6, 161, 20, 69, 42, 161, 20},     {decor, 7, 286, 66, 34, 65, 286, 66},
    {decor, 8, 272, 158, 47, 41, 272, 158},
};
inline constexpr sheet niveau3_sheets[] = {
    {"sprite03.pcx", sprite03}, {"eclairs.pcx", eclairs}, {"decor03.pcx", decor03},
};
inline constexpr trou niveau3_marmots[] = {
    {127, 184, 0}, {89, 150, 2}, {5, 150, 0}, {121, 111, 2}, {230, 122, 2},
};

// ---- level 4: kinds 0 and 2 only ----
inline constexpr piece sprite04[] = {
    {monstre, 0, 0, 0, 27, 32},
    {monstre, 2, 28, 0, 17, 16},
    {monstre, 3, 0, 39, 28, 37},
    {monstre, 5, 28, 38, 12, 17},
    {bonus, 0, 58, 2, 28, 17, 330, 20, 1, 10},
    {bonus, 1, 58, 19, 28, 17, 330, 10, 1, 10},
    {bonus, 2, 125, 7, 70, 13, 340, 10, 1},
    {bonus, 3, 125, 20, 79, 13, 340, 10, 1},
    {bonus, 4, 125, 33, 69, 13, 340, 10, 1},
    {bonus, 5, 196, 7, 84, 13, 340, 10, 1},
    {bonus, 6, 218, 21, 87, 13, 340, 10, 1},
    {bonus, 7, 57, 37, 30, 11, 340, 0, 1, 45},
    {bonus, 16, 94, 1, 23, 23, 272, 98, 1, 75},
    {decor, 8, 0, 77, 53, 77, 145, 97},
    {decor, 4, 111, 111, 29, 43, 0, 57},
    {decor, 5, 143, 112, 29, 42, 28, 54},
    {decor, 6, 143, 112, 29, 42, 67, 52},
    {decor, 7, 111, 111, 29, 43, 55, 55},
};
inline constexpr piece explos04[] = {
    {bonus, 11, 0, 0, 16, 14},  {bonus, 12, 20, 0, 25, 18},   {bonus, 13, 48, 0, 26, 20},
    {bonus, 14, 76, 0, 45, 37}, {bonus, 15, 125, 0, 89, 63},
};
inline constexpr piece decor04[] = {
    {decor, 0, 25, 119, 39, 81, 25, 119},  {decor, 1, 234, 131, 32, 25, 234, 131},
    {decor, 2, 285, 159, 35, 41, 285, 159}, {decor, 3, 266, 40, 27, 47, 266, 40},
};
inline constexpr piece ciel01[] = {{bonus, 8, 0, 0, 286, 76}};
inline constexpr piece ciel02[] = {{bonus, 9, 0, 0, 286, 76}};
inline constexpr piece ciel03[] = {{bonus, 10, 0, 0, 286, 76}};
inline constexpr sheet niveau4_sheets[] = {
    {"sprite04.pcx", sprite04}, {"explos04.pcx", explos04}, {"decor04.pcx", decor04},
    {"ciel01.pcx", ciel01},     {"ciel02.pcx", ciel02},     {"ciel03.pcx", ciel03},
};
inline constexpr trou niveau4_marmots[] = {
    {35, 140, 0}, {300, 170, 0}, {240, 130, 2}, {270, 40, 2},
    {7, 58, 2},   {33, 54, 2},   {70, 57, 2},
};

// ---- 99, the network match: no marmots, no bonuses ----
inline constexpr piece sprite11[] = {{soleil, 0, 0, 0, 319, 155}};
inline constexpr piece decor10[] = {
    {decor, 0, 24, 77, 1, 1, 24, 77},      {decor, 1, 87, 78, 50, 52, 87, 78},
    {decor, 2, 90, 128, 227, 72, 90, 128}, {decor, 3, 235, 28, 36, 86, 235, 28},
    {decor, 4, 0, 180, 40, 20, 0, 180},    {decor, 5, 284, 24, 36, 36, 284, 24},
};
inline constexpr piece sprite12[] = {
    {monstre, 0, 0, 0, 28, 30},
    {monstre, 1, 40, 0, 23, 33},
    {monstre, 2, 66, 0, 23, 33},
    {monstre, 3, 94, 0, 14, 34},
};
inline constexpr sheet niveau99_sheets[] = {
    {"sprite11.pcx", sprite11}, {"decor10.pcx", decor10}, {"sprite12.pcx", sprite12},
};
// clang-format on

inline constexpr niveau niveaux[] = {
    {1, niveau1_sheets, 1, niveau1_marmots, {16, 32, 48}},
    {2, niveau2_sheets, 3, niveau2_marmots, {28, 38, 66}},
    {3, niveau3_sheets, 3, niveau3_marmots, {24, 48, 72}},
    {4, niveau4_sheets, 3, niveau4_marmots, {28, 38, 66}},
    {99, niveau99_sheets, 3, {}, {}},
};

// ---- the HUD sheets of loadchiffres ----
// Ten digits of 24 x 24 at x = pas * d, y = 0, then the pictures 10 onwards.
struct chiffres {
    std::int16_t numero;
    const char* file;
    std::int16_t pas;
    std::span<const piece> hud;
    byte nombre;  // pictures in the level's HUD array
};

// clang-format off
inline constexpr piece score01[] = {
    {chiffre, 10, 0, 24, 96, 24},
    {chiffre, 11, 0, 48, 96, 24, 100, -200},
    {chiffre, 12, 0, 72, 120, 24, -200, 72},
    {chiffre, 13, 0, 96, 120, 24, -200, 96},
    {chiffre, 14, 0, 120, 96, 24, -250, 0},
};
inline constexpr piece score02[] = {
    {chiffre, 10, 0, 24, 96, 24},
    {chiffre, 11, 0, 48, 120, 24},
    {chiffre, 12, 0, 72, 96, 24, -200, 72},
    {chiffre, 13, 0, 96, 96, 24, -200, 96},
    {chiffre, 14, 0, 121, 55, 26},
    {chiffre, 15, 0, 153, 9, 21},
};
inline constexpr piece score03[] = {
    {chiffre, 10, 0, 26, 103, 20},
    {chiffre, 11, 0, 51, 97, 31},
    {chiffre, 12, 0, 83, 92, 27, -200, 72},
    {chiffre, 13, 0, 110, 59, 24, -200, 96},
};
inline constexpr piece score04[] = {
    {chiffre, 10, 0, 26, 103, 20},
    {chiffre, 11, 0, 51, 97, 31},
    {chiffre, 12, 0, 83, 92, 24, -200, 72},
    {chiffre, 13, 0, 110, 59, 24, -200, 96},
    {chiffre, 14, 0, 138, 55, 26},
    {chiffre, 15, 0, 168, 9, 21},
};
// clang-format on

inline constexpr chiffres hud[] = {
    {1, "score01.pcx", 23, score01, 15},
    {2, "score02.pcx", 24, score02, 16},
    {3, "score03.pcx", 24, score03, 14},
    {4, "score04.pcx", 24, score04, 16},
};

// The table of a level number, or null for a number that has none.
constexpr const niveau* trouve_niveau(std::int16_t n) {
    for (const niveau& l : niveaux)
        if (l.numero == n) return &l;
    return nullptr;
}
constexpr const chiffres* trouve_chiffres(std::int16_t n) {
    for (const chiffres& h : hud)
        if (h.numero == n) return &h;
    return nullptr;
}

}  // namespace leveldata
