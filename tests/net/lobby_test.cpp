// The lobby: the name editor, the animal, the numbers players take and the
// three ways a search ends.
#include <set>

#include "net/reseau.h"
#include "station.h"

namespace {

using Lobby = Reseau;

// The length is capped by the field's size because a name may fill the field without a closing
// zero; a plain string conversion would then read on into the rest of the record.
std::string nom_de(const joueur& j) { return std::string(j.nom, strnlen(j.nom, sizeof j.nom)); }

TEST_F(Lobby, AlonePlayerZeroBroadcastsFromItsFirstSecondUntilAKeyEndsIt) {
    entree_partie("SOLO");
    a_chaque_image = [](std::uint64_t f) {
        // The search is over by frame 900, where the first key lands: the last record is checked
        // to be no later than that. The key at 960 therefore falls after the broadcasting has
        // stopped.
        if (f == 900 || f == 960) pc::key_push(' ', 0x39);
    };
    EXPECT_EQ(lance(), 1);
    // Stops the test on a short or empty list, for which the loops below would prove little or
    // nothing and back() would be undefined.
    ASSERT_GT(envois.size(), 100u);
    for (const Envoi& e : envois) {
        EXPECT_EQ(nom_de(e.rec), "SOLO");
        EXPECT_EQ(e.rec.num_joueur, 0);
        EXPECT_EQ(e.rec.present, 1);
    }
    // one record a frame from the first change of the clock's second on
    for (std::size_t i = 1; i < envois.size(); ++i) EXPECT_EQ(envois[i].image, envois[i - 1].image + 1);
    EXPECT_LE(envois.back().image, 900u);
    EXPECT_EQ(nbplayer, 1);
}

TEST_F(Lobby, JoiningASearchingPlayerTakesNumberOneAndOpensTheGame) {
    ajoute_pair(joueur_nomme("ALICE", 0));
    entree_partie("BOB");
    limite = 900;
    // 124 is the result of a run cut off at its frame limit, as opposed to the 1 of a lobby that
    // ends by itself.
    EXPECT_EQ(lance(), 124);
    EXPECT_EQ(nbplayer, 2);
    // The local player is first in tabnom whatever number it took: BOB is at index 0 here yet
    // broadcasts as number 1.
    EXPECT_STREQ(tabnom[0], "BOB");
    EXPECT_STREQ(tabnom[1], "ALICE");
    ASSERT_FALSE(envois.empty());
    // Checked on the first record, so the number must be settled before anything is sent.
    EXPECT_EQ(envois.front().rec.num_joueur, 1);
    EXPECT_FALSE(match().empty()) << "the game opened";
}

TEST_F(Lobby, APlayerOfTheSameNameIsNotCounted) {
    ajoute_pair(joueur_nomme("BOB", 0));
    entree_partie("BOB");
    limite = 900;
    EXPECT_EQ(lance(), 124);
    EXPECT_EQ(nbplayer, 1);
    EXPECT_TRUE(match().empty());
    ASSERT_FALSE(envois.empty());
    EXPECT_EQ(envois.back().rec.num_joueur, 0);
}

// Four others: the fifth name refuses the game, unstored; the refused player
// has broadcast once with its number 4.
TEST_F(Lobby, AFifthPlayerIsRefused) {
    const char* noms[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) ajoute_pair(joueur_nomme(noms[i], byte(i)));
    // two by two, so that no one's record is always the fourth to come
    a_chaque_image = [this](std::uint64_t f) {
        // Even frames let pairs 0 and 2 send, odd frames pairs 1 and 3; at frame 10, for example,
        // 10 + 1 is odd and pair 1 keeps quiet.
        for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i].emet = (f + i) % 2 == 0;
    };
    entree_partie("E");
    EXPECT_EQ(lance(), 1);
    EXPECT_EQ(nbplayer, 5);
    std::set<std::string> connus;
    for (const char* n : tabnom) connus.insert(n);
    // Four different names, E among them, leave room for only three of the four others, although
    // nbplayer has counted to 5. Which three depends on the order of arrival, so it is not
    // checked.
    EXPECT_EQ(connus.size(), 4u);
    EXPECT_EQ(connus.count("E"), 1u);
    ASSERT_EQ(envois.size(), 1u);
    EXPECT_EQ(envois[0].rec.num_joueur, 4);
    EXPECT_TRUE(match().empty());
}

TEST_F(Lobby, ARecordNoPlayerSendsNamesNobody) {
    // The first three cases each put one field just past its last valid value (3, 3 and 6) and
    // keep the others valid, so each check is tested alone.
    const struct { byte num, typspr, position; } cas[] = {{4, 0, 0}, {0, 4, 0}, {0, 0, 7}, {255, 255, 255}};
    for (const auto& c : cas) {
        SetUp();
        clavier.clear();
        envois.clear();
        ajoute_pair(joueur_nomme("JUNK", c.num, c.typspr, c.position));
        entree_partie("BOB");
        limite = 600;
        EXPECT_EQ(lance(), 124);
        EXPECT_EQ(nbplayer, 1);
        // Takes the junk sender away so that the next case faces only its own.
        pairs.clear();
    }
}

TEST_F(Lobby, ANameWithoutItsEndIsReadAsThirteenCharacters) {
    joueur j = joueur_nomme("", 0);
    // Overwrites every byte of the field, leaving no zero to end the name.
    std::memset(j.nom, 'X', sizeof j.nom);
    ajoute_pair(j);
    entree_partie("BOB");
    limite = 900;
    lance();
    EXPECT_EQ(nbplayer, 2);
    EXPECT_EQ(std::string(tabnom[1]), std::string(13, 'X'));
}

struct Saisie {
    const char* nom;
    std::vector<std::pair<byte, byte>> touches;  // after the start-up key
    // Bytes and not a string, because an extended key puts a zero inside the name.
    std::vector<byte> attendu;                   // the name's bytes up to its end
};

TEST_F(Lobby, TheNameEditor) {
    auto texte = [](const std::string& s) {
        std::vector<std::pair<byte, byte>> t;
        for (char c : s) t.push_back({byte(c), 0});
        return t;
    };
    auto octets = [](const std::string& s) { return std::vector<byte>(s.begin(), s.end()); };
    std::vector<Saisie> cas = {
        {"lower case stored upper case", texte("bob\r"), octets("BOB")},
        {"Backspace on an empty name does nothing", texte("\b\bA\b\bZ\r"), octets("Z")},
        {"a fourteenth character is ignored", texte("ABCDEFGHIJKLMNOP\r"), octets("ABCDEFGHIJKLM")},
        {"Backspace takes the last character back", texte("ABC\bD\r"), octets("ABD")},
        {"an extended key is stored as 0 and its scan code",
         {{'A', 0}, {0, 0x48}, {'B', 0}, {13, 0}},
         {'A', 0, 0x48, 'B'}},
    };
    for (const Saisie& c : cas) {
        SCOPED_TRACE(c.nom);
        SetUp();
        envois.clear();
        clavier.clear();
        clavier.push_back({' ', 0x39});
        clavier.insert(clavier.end(), c.touches.begin(), c.touches.end());
        clavier.push_back({13, 0x1C});  // the animal
        limite = 600;
        lance();
        ASSERT_FALSE(envois.empty());
        const joueur& r = envois.back().rec;
        // Copied by the expected length, since stopping at the first zero would cut the
        // extended-key case after its A.
        std::vector<byte> nom(r.nom, r.nom + c.attendu.size());
        EXPECT_EQ(nom, c.attendu);
        EXPECT_EQ(r.nom[c.attendu.size()], 0) << "ends after it";
    }
}

TEST_F(Lobby, SpaceTurnsTheAnimalsAndEscapeTakesOneAsEnterDoes) {
    const struct {
        const char* touches;
        byte typspr;
    } cas[] = {{"\r", 0}, {" \r", 1}, {"  \x1b", 2}, {"    \r", 0}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.touches);
        SetUp();
        envois.clear();
        clavier.clear();
        // The space is the start-up key, N and Enter give the name, and what follows reaches the
        // choice of animal. Four spaces there come round to animal 0 again.
        tape(std::string(" N\r") + c.touches);
        limite = 400;
        EXPECT_EQ(lance(), 124) << "still searching";
        ASSERT_FALSE(envois.empty());
        EXPECT_EQ(envois.back().rec.typspr, c.typspr);
    }
}

}  // namespace
