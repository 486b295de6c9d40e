/*
 * Checks the player record from two sides: where its fields sit in the raw bytes, and which of
 * them initjoueur writes. Both tests fill the object's memory directly, so a field that moves or
 * changes width in joueur shows up here.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/joueur.h"

namespace {

// A record as another machine sends it: the bytes, little-endian.
TEST(Joueur, ReadsTheWireLayout) {
    byte wire[52] = {};
    wire[0] = 1;                       // arme[0]
    wire[3] = 1;                       // arme[3]
    wire[8] = 0x05;                    // ammo[1] = 5
    wire[14] = 0x3F, wire[15] = 0x01;  // x = 319
    wire[16] = 199;                    // y
    wire[18] = 3;                      // bout
    wire[20] = 0x34, wire[21] = 0x12;  // score
    wire[24] = 51;                     // bal_tou
    std::memcpy(wire + 26, "MARMOTTE", 9);
    wire[40] = 2, wire[41] = 3, wire[42] = 1, wire[43] = 6;
    wire[44] = 0xF6, wire[45] = 0xFF;  // vie = -10
    wire[46] = 255, wire[47] = 10;
    wire[48] = 0xE2, wire[49] = 0xFF;  // sy = -30

    joueur j;
    // sizeof j must not exceed the 52 bytes of wire, or this copy reads past its end.
    std::memcpy(&j, wire, sizeof j);
    EXPECT_EQ(j.arme[0], 1);
    EXPECT_EQ(j.arme[3], 1);
    EXPECT_EQ(j.ammo[1], 5);
    EXPECT_EQ(j.x, 319);
    EXPECT_EQ(j.y, 199);
    EXPECT_EQ(j.bout, 3);
    EXPECT_EQ(j.score, 0x1234);
    EXPECT_EQ(j.bal_tou, 51);
    EXPECT_STREQ(j.nom, "MARMOTTE");
    EXPECT_EQ(j.num_joueur, 2);
    EXPECT_EQ(j.typspr, 3);
    EXPECT_EQ(j.present, 1);
    EXPECT_EQ(j.position, 6);
    EXPECT_EQ(j.vie, -10);
    EXPECT_EQ(j.perso, 255);
    EXPECT_EQ(j.pts, 10);
    EXPECT_EQ(j.sy, -30);
}

TEST(Joueur, InitjoueurSetsTheStartAndKeepsTheRest) {
    joueur j;
    // The non-zero fill tells two groups apart: a field that reads 0 afterwards was written by
    // initjoueur, one that still reads 0xA5 was left alone.
    std::memset(&j, 0xA5, sizeof j);
    initjoueur(&j);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(j.arme[i], 0) << i;
        EXPECT_EQ(j.ammo[i], 0) << i;
    }
    EXPECT_EQ(j.x, 0);
    EXPECT_EQ(j.y, 0);
    EXPECT_EQ(j.bout, 0);
    EXPECT_EQ(j.score, 0);
    EXPECT_EQ(j.bal, 0);
    EXPECT_EQ(j.bal_tou, 0);
    EXPECT_EQ(j.nom[0], '\0');
    EXPECT_EQ(j.typspr, 0);
    EXPECT_EQ(j.present, 0);
    EXPECT_EQ(j.vie, 100);
    EXPECT_EQ(j.perso, 255);
    EXPECT_EQ(j.pts, 0);
    // The network program sets these itself.
    EXPECT_EQ(j.nbarme, 0xA5);
    EXPECT_EQ(j.num_joueur, 0xA5);
    EXPECT_EQ(j.position, 0xA5);
    // sy is signed, so the bytes 0xA5A5 read back as -23131; the cast to word restores 42405 for
    // the comparison.
    EXPECT_EQ(word(j.sy), 0xA5A5);
    EXPECT_EQ(word(j.cache), 0xA5A5);
}

}  // namespace
