// Two stations that take their number in the same second: the one with the
// larger node moves to a free number before the match opens.
#include "station.h"

namespace {

using Numeros = Reseau;

struct Autre {
    pc::ipx_node noeud;
    byte numero;
};

TEST_F(Numeros, TheLargerNodeOfTwoHoldingOneNumberTakesTheSmallestFree) {
    const struct {
        const char* nom;
        std::vector<Autre> autres;  // each starts when this station has taken its number
        int attendu;
    } cas[] = {
        {"the other's node is smaller", {{{0x01, 0, 0, 0, 0, 0x05}, 0}}, 1},
        {"the other's node is larger: it is the one to move", {{{0x02, 0, 0, 0, 0, 0x20}, 0}}, 0},
        {"smaller by the last byte alone", {{{0x02, 0, 0, 0, 0, 0x00}, 0}}, 1},
        {"two others, 0 and 1, both smaller", {{{0x01, 0, 0, 0, 0, 0x05}, 0}, {{0x01, 0, 0, 0, 0, 0x06}, 1}}, 2},
        {"another number: no clash", {{{0x01, 0, 0, 0, 0, 0x05}, 1}}, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TearDown();
        SetUp();
        envois.clear();
        clavier.clear();
        pairs.clear();
        const char* noms[] = {"ALICE", "CARL"};
        for (std::size_t i = 0; i < c.autres.size(); ++i) {
            pairs.push_back({net.station(c.autres[i].noeud), c.autres[i].noeud, joueur_nomme(noms[i], c.autres[i].numero)});
            pairs.back().emet = false;
        }
        a_chaque_image = [this](std::uint64_t) {
            if (!envois.empty())
                for (Pair& p : pairs) p.emet = true;
        };
        entree_partie("BOB");
        limite = 900;
        EXPECT_EQ(lance(), 124);
        ASSERT_FALSE(envois.empty());
        EXPECT_EQ(envois.front().rec.num_joueur, 0) << "it heard nobody when it took its number";
        const std::vector<Envoi> m = match();
        ASSERT_FALSE(m.empty()) << "the game opened";
        for (const Envoi& e : m) EXPECT_EQ(e.rec.num_joueur, c.attendu) << "frame " << e.image;
        EXPECT_EQ(m.front().rec.position, c.attendu) << "its own hole, as its number";
    }
}

}  // namespace
