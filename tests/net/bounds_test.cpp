// The edges of what the lobby and the match take from others: a received
// name of any length, a fifth player, and the holes of players who are not
// there.
#include <set>

#include "net/reseau.h"
#include "station.h"

namespace {

TEST(NomRecu, ANameEndsAtItsFirstNulOrAfterThirteenCharacters) {
    const struct {
        std::vector<byte> octets;  // the 14 bytes as sent
        std::string lu;
    } cas[] = {
        {{'B', 'O', 'B', 0, 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X'}, "BOB"},
        {{0, 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X'}, ""},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 0, 'X'}, "ABCDEFGHIJKL"},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 0}, "ABCDEFGHIJKLM"},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N'}, "ABCDEFGHIJKLM"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.lu);
        joueur r{};
        std::memcpy(r.nom, c.octets.data(), sizeof r.nom);
        char nom[14];
        std::memset(nom, 'Y', sizeof nom);  // whatever the buffer held before
        nom_recu(r, nom);
        EXPECT_EQ(std::string(nom), c.lu);
        EXPECT_EQ(nom[13], 0);
    }
}

using Bornes = Reseau;

byte au_fond(int x, int y) { return pc::plane(x & 3)[word(48000 + 80 * y + x / 4)]; }

// The band of page 3 below the four names' rows, left of the animal.
std::vector<byte> bande_cinquieme() {
    std::vector<byte> v;
    for (int y = 120; y < 140; ++y)
        for (int x = 0; x < 230; ++x) v.push_back(au_fond(x, y));
    return v;
}

TEST_F(Bornes, TheFifthNameIsNeitherStoredNorWrittenUnderTheFourth) {
    const char* noms[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) ajoute_pair(joueur_nomme(noms[i], byte(i)));
    std::vector<byte> avant;
    a_chaque_image = [&](std::uint64_t f) {
        for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i].emet = (f + i) % 2 == 0;
        // the search has begun: the background is drawn, no name is heard yet
        if (avant.empty() && tampon_vide() && clavier.empty() && f > 30) avant = bande_cinquieme();
    };
    entree_partie("E");
    EXPECT_EQ(lance(), 1);
    EXPECT_EQ(nbplayer, 5);
    ASSERT_FALSE(avant.empty());
    EXPECT_EQ(bande_cinquieme(), avant) << "the fifth name was drawn at row 122";
    std::set<std::string> connus;
    for (const char* n : tabnom) connus.insert(std::string(n, strnlen(n, 14)));
    EXPECT_EQ(connus.size(), 4u);
    EXPECT_EQ(connus.count("E"), 1u);
}

// What both pages show in the rows of the list of players after match frame
// 'image', ALICE's record carrying the name 'nom' (14 bytes, no end needed).
class ListeDuMatch : public Reseau {
protected:
    std::vector<byte> liste(const std::vector<byte>& nom, std::uint64_t image) {
        joueur a = joueur_nomme("", 0, 0, 2);
        std::memcpy(a.nom, nom.data(), sizeof a.nom);
        ajoute_pair(a);
        entree_partie("BOB");
        std::uint64_t debut = 0;
        std::vector<byte> vu;
        a_chaque_image = [&](std::uint64_t f) {
            if (!debut && !match().empty()) debut = f;
            if (!debut || f != debut + image) return;
            for (word pg : {word(0), word(16000)})
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 100; ++x) vu.push_back(pc::plane(x & 3)[word(pg + 80 * y + x / 4)]);
            throw pc::ProgramExit{124};
        };
        EXPECT_EQ(lance(), 124);
        return vu;
    }
};

TEST_F(ListeDuMatch, ANameWithoutItsEndShowsItsFirstThirteenCharacters) {
    std::vector<byte> treize(14, 'Q');
    treize[13] = 0;
    const std::vector<byte> attendu = liste(treize, 20);
    ASSERT_FALSE(attendu.empty());
    TearDown();
    SetUp();
    envois.clear();
    EXPECT_EQ(liste(std::vector<byte>(14, 'Q'), 20), attendu);
}

// Coming up again with only ALICE there, in hole 2, and C, who holds hole 3
// at first and leaves: every other hole comes, slots nobody plays block none,
// and a hole that was C's is free once C has gone.
TEST_F(Bornes, TheHoleOfAPlayerWhoIsNotThereIsFree) {
    ajoute_pair(joueur_nomme("ALICE", 0, 0, 2));
    auto& c = ajoute_pair(joueur_nomme("C", 2, 1, 3));
    c.emet = false;
    entree_partie("BOB");
    std::uint64_t debut = 0;
    const std::uint64_t depart_c = 40 + 40 * 40;
    a_chaque_image = [&](std::uint64_t f) {
        if (!debut && !match().empty()) debut = f;
        if (!debut) return;
        const std::uint64_t m = f - debut;
        if (m == 1) c.emet = true;
        if (m == depart_c) c.rec.present = 0;
        if (m >= 40 && m % 20 == 0) pc::key_push(' ', 0x39);
        if (m == 40 + 80 * 40) throw pc::ProgramExit{124};
    };
    limite = 20000;
    ASSERT_EQ(lance(), 124);
    ASSERT_NE(debut, 0u);
    std::set<int> avant, apres;
    for (const Envoi& e : envois) {
        if (e.image < debut + 60 || e.rec.sy != 0) continue;  // up in a hole
        (e.image < debut + depart_c ? avant : apres).insert(e.rec.position);
    }
    EXPECT_EQ(avant, (std::set<int>{0, 1, 4, 5, 6}));
    EXPECT_EQ(apres, (std::set<int>{0, 1, 3, 4, 5, 6}));
}

}  // namespace

namespace {

// ALICE's record of match frame 50 says she hit BOB (slot 1) for 10: it
// counts only while she is there.
TEST_F(Bornes, AHitCountsOnlyFromAPlayerWhoIsThere) {
    const struct {
        byte present;
        std::int16_t vie;
    } cas[] = {{1, 90}, {0, 100}};
    for (const auto& k : cas) {
        const byte present = k.present;
        const std::int16_t vie = k.vie;
        SCOPED_TRACE("present " + std::to_string(present));
        SetUp();
        envois.clear();
        clavier.clear();
        auto& a = ajoute_pair(joueur_nomme("ALICE", 0, 0, 2));
        entree_partie("BOB");
        std::uint64_t debut = 0;
        a_chaque_image = [&](std::uint64_t f) {
            if (!debut && !match().empty()) debut = f;
            if (!debut) return;
            const std::uint64_t m = f - debut;
            if (m == 50) a.rec.present = present, a.rec.perso = 1, a.rec.pts = 10;
            if (m == 51) a.emet = false;
            if (m == 80) throw pc::ProgramExit{124};
        };
        ASSERT_EQ(lance(), 124);
        ASSERT_FALSE(envois.empty());
        EXPECT_EQ(envois.back().rec.vie, vie);
        pairs.clear();
    }
}

}  // namespace

namespace {

// A name is the same name when its first thirteen characters are, wherever
// they end: only a name that differs somewhere counts as another player.
TEST_F(Bornes, AnotherNameDiffersWithinItsThirteenCharacters) {
    const struct {
        std::vector<byte> nom;  // the peer's 14 bytes
        int joueurs;
    } cas[] = {
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'N', 0}, 2},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 0, 0}, 2},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 0}, 1},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'Z'}, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.nom.begin(), c.nom.end()));
        SetUp();
        envois.clear();
        clavier.clear();
        joueur j = joueur_nomme("", 0);
        std::memcpy(j.nom, c.nom.data(), sizeof j.nom);
        ajoute_pair(j);
        entree_partie("ABCDEFGHIJKLM");
        limite = 600;
        EXPECT_EQ(lance(), 124);
        EXPECT_EQ(nbplayer, c.joueurs);
        pairs.clear();
    }
}

// The line of slot 2 in the list after match frame 'image', with C in that
// slot for the match's first ten frames or never.
class LigneDuMatch : public Reseau {
protected:
    std::vector<byte> ligne(bool avec_c, std::uint64_t image) {
        TearDown();
        SetUp();
        envois.clear();
        clavier.clear();
        pairs.clear();
        ajoute_pair(joueur_nomme("ALICE", 0, 0, 2));
        Pair* c = avec_c ? &ajoute_pair(joueur_nomme("CHARLES", 2, 1, 5)) : nullptr;
        if (c) c->emet = false;
        entree_partie("BOB");
        std::uint64_t debut = 0;
        std::vector<byte> vu;
        a_chaque_image = [&](std::uint64_t f) {
            if (!debut && !match().empty()) debut = f;
            if (!debut) return;
            const std::uint64_t m = f - debut;
            if (c && m == 1) c->emet = true;  // BOB keeps number 1
            if (c && m == 10) c->rec.present = 0;
            if (m != image) return;
            for (word pg : {word(0), word(16000)})
                for (int y = 16; y < 24; ++y)
                    for (int x = 0; x < 140; ++x) vu.push_back(pc::plane(x & 3)[word(pg + 80 * y + x / 4)]);
            throw pc::ProgramExit{124};
        };
        EXPECT_EQ(lance(), 124);
        return vu;
    }
};

TEST_F(LigneDuMatch, APlayerIsListedOnlyWhileThere) {
    EXPECT_NE(ligne(true, 6), ligne(false, 6)) << "listed while there";
    EXPECT_EQ(ligne(true, 30), ligne(false, 30)) << "gone from the list once gone";
}

}  // namespace
