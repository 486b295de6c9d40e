// The match, played against stations the test plays: the duck cycle, the
// holes, the hit band, life and score, and what a record may not do.
#include <map>
#include <set>

#include "net/reseau.h"
#include "station.h"

namespace {

constexpr int gauche = 1, droite = 2;
// ALICE, slot 0, stands raised in hole 0 (250, 73) with the animal 0, 28
// pixels wide: the band of a hit on her is 236 to 264 across, 54 to 72 down.
constexpr int hx = 250, hy = 73;

class Match : public Reseau {
protected:
    std::uint64_t debut = 0;                 // the frame at which the match's first record was heard
    std::function<void(std::uint64_t)> jeu;  // frames from that one
    std::map<std::uint64_t, int> clics;      // match frame -> buttons pressed
    std::set<std::uint64_t> touches;         // match frames of a key

    void SetUp() override {
        Reseau::SetUp();
        ajoute_pair(joueur_nomme("ALICE", 0, 0, 0));
        entree_partie("BOB");
        a_chaque_image = [this](std::uint64_t f) {
            if (!debut && !match().empty()) debut = match().front().image;
            if (!debut) return;
            const std::uint64_t m = f - debut;
            if (touches.count(m)) pc::key_push(' ', 0x39);
            auto c = clics.find(m);
            if (c != clics.end())
                pc::mouse_set(2 * (c->second >> 16), 2 * ((c->second >> 8) & 0xFF), c->second & 0xFF);
            else if (clics.count(m - 1))
                pc::mouse_set(2 * 160, 2 * 190, 0);
            if (jeu) jeu(m);
        };
    }
    void clic(std::uint64_t m, int x, int y, int boutons = gauche) { clics[m] = x << 16 | y << 8 | boutons; }
    // The record sent in the loop turn that followed match frame m.
    const joueur& apres(std::uint64_t m) const {
        for (const Envoi& e : envois)
            if (e.image == debut + m + 1) return e.rec;
        throw std::runtime_error("no record after frame " + std::to_string(m));
    }
    // The hit a click at match frame m made: the slot hit, FFh for none.
    byte coup(std::uint64_t m) const { return apres(m + 1).perso; }
    void joue(std::uint64_t images) {
        limite = 20000;
        jeu = [images, j = jeu](std::uint64_t m) {
            if (j) j(m);
            if (m == images) throw pc::ProgramExit{124};
        };
        ASSERT_EQ(lance(), 124);
        ASSERT_NE(debut, 0u) << "the match began";
    }
};

// Sinking from the start, hidden, a key: up at a hole; a key: down again.
// Keys while moving change nothing.
TEST_F(Match, TheDuckCycle) {
    touches = {10, 40, 45, 70, 72, 100};
    joue(140);
    std::vector<int> sy;
    for (std::uint64_t m = 0; m < 130; ++m) sy.push_back(apres(m).sy);
    // the duck states, turn by turn: the first turn took 1 to 2
    std::vector<int> attendu;
    int v = 2, vy = 1;
    for (std::uint64_t m = 0; m < 130; ++m) {
        if (v == 30 || v == 0) vy = 0;
        if (touches.count(m)) {
            if (v == 30) vy = -2;
            if (v == 0) vy = 2;
        }
        v += vy;
        attendu.push_back(v - 30);
    }
    EXPECT_EQ(attendu[26], -1);
    EXPECT_EQ(attendu[27], 0) << "hidden after the sinking";
    EXPECT_EQ(attendu[40], -2) << "the key while hidden";
    EXPECT_EQ(attendu[70], -28) << "the key while up";
    EXPECT_EQ(sy, attendu);
}

// Three others hold holes 2, 3 and 4: every re-emergence is at a free hole,
// and the one being left counts as free.
TEST_F(Match, ComingUpAtAFreeHole) {
    pairs[0].rec.position = 2;
    // C and D join once the match runs, so that BOB keeps number 1
    ajoute_pair(joueur_nomme("C", 2, 1, 3)).emet = false;
    ajoute_pair(joueur_nomme("D", 3, 2, 4)).emet = false;
    jeu = [this](std::uint64_t m) {
        if (m == 1) pairs[1].emet = pairs[2].emet = true;
    };
    for (std::uint64_t m = 40; m < 40 + 40 * 40; m += 20) touches.insert(m);
    joue(40 + 40 * 40 + 40);
    std::vector<int> trous;
    for (std::uint64_t m = 40; m < 40 + 40 * 40; m += 40) trous.push_back(apres(m).position);
    int meme = 0;
    for (std::size_t i = 0; i < trous.size(); ++i) {
        EXPECT_TRUE(trous[i] == 0 || trous[i] == 1 || trous[i] == 5 || trous[i] == 6) << trous[i];
        if (i > 0) meme += trous[i] == trous[i - 1];
    }
    EXPECT_GT(meme, 0) << "the hole left is a free hole";
    EXPECT_EQ(std::set<int>(trous.begin(), trous.end()).size(), 4u);
}

struct Tir {
    const char* nom;
    std::int16_t cible_sy;  // how far ALICE is raised
    int x, y, boutons;
    bool touche;
};

TEST_F(Match, TheHitBand) {
    const Tir cas[] = {
        {"centre", -30, hx, 60, gauche, true},
        {"just above the edge", -30, hx, hy - 1, gauche, true},
        {"on the edge", -30, hx, hy, gauche, false},
        {"just below the top", -30, hx, hy - 19, gauche, true},
        {"on the top", -30, hx, hy - 20, gauche, false},
        {"left side", -30, hx - 14, 60, gauche, true},
        {"left of it", -30, hx - 15, 60, gauche, false},
        {"right side", -30, hx + 14, 60, gauche, true},
        {"right of it", -30, hx + 15, 60, gauche, false},
        {"half raised: inside", -15, hx, hy - 9, gauche, true},
        {"half raised: its top", -15, hx, hy - 10, gauche, false},
        {"hidden", 0, hx, hy - 1, gauche, false},
        {"both buttons", -30, hx, 60, gauche | droite, false},
        {"the right button", -30, hx, 60, droite, false},
    };
    touches = {30};  // BOB comes up, at 45
    std::uint64_t m = 60;
    std::vector<std::uint64_t> quand;
    for (const Tir& t : cas) {
        clic(m, t.x, t.y, t.boutons);
        quand.push_back(m);
        m += 6;
    }
    jeu = [&](std::uint64_t f) {
        for (std::size_t i = 0; i < quand.size(); ++i)
            if (f == quand[i] - 3) pairs[0].rec.sy = cas[i].cible_sy;
    };
    joue(m + 5);
    for (std::size_t i = 0; i < quand.size(); ++i) {
        SCOPED_TRACE(cas[i].nom);
        EXPECT_EQ(coup(quand[i]), cas[i].touche ? 0 : 0xFF);
        EXPECT_EQ(apres(quand[i] + 1).pts, cas[i].touche ? 10 : 0);
        EXPECT_EQ(apres(quand[i] + 2).perso, 0xFF) << "one record carries it";
    }
}

// A held button fires once; a shooter ducked by 10 or more hits nothing.
TEST_F(Match, HoldingTheButtonAndDucking) {
    touches = {30, 80};  // up at 45, ducking from 80
    jeu = [](std::uint64_t m) {
        if (m == 60) pc::mouse_set(2 * hx, 2 * 60, gauche);
        if (m == 66) pc::mouse_set(2 * hx, 2 * 60, 0);
    };
    for (std::uint64_t m = 80; m < 96; m += 2) clic(m, hx, hy - 1);
    joue(110);
    EXPECT_EQ(coup(60), 0);
    for (std::uint64_t m = 61; m < 66; ++m) EXPECT_EQ(coup(m), 0xFF) << m;
    for (std::uint64_t m = 80; m < 96; m += 2) {
        const int sy = apres(m).sy + 30;
        SCOPED_TRACE("shooter ducked by " + std::to_string(sy));
        EXPECT_EQ(coup(m), sy <= 9 ? 0 : 0xFF);
    }
}

// Ten hits from 100 to 0, which shows 100 again; each record's hit is taken
// once, however long it stays the sender's newest.
TEST_F(Match, LifeAndHits) {
    std::vector<std::uint64_t> coups;
    coups.reserve(10);
    for (int i = 0; i < 10; ++i) coups.push_back(40 + 10 * i);
    jeu = [&](std::uint64_t m) {
        Pair& a = pairs[0];
        a.rec.perso = 0xFF, a.rec.pts = 0;
        a.emet = true;
        for (std::uint64_t c : coups)
            if (m == c) a.rec.perso = 1, a.rec.pts = 10;
        // after the fourth hit ALICE falls silent for a while: her record
        // with the hit stays her newest
        for (std::uint64_t c = coups[3] + 1; c < coups[3] + 8; ++c)
            if (m == c) a.emet = false;
    };
    joue(160);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("hit " + std::to_string(i + 1));
        EXPECT_EQ(apres(coups[i] - 1).vie, 100 - 10 * i);
        EXPECT_EQ(apres(coups[i] + 1).vie, i == 9 ? 100 : 90 - 10 * i);
    }
}

TEST_F(Match, APointForTheHitThatFinishes) {
    const struct {
        std::int16_t vie;
        word points;
    } cas[] = {{100, 0}, {11, 0}, {10, 1}, {1, 1}, {-20, 1}};
    touches = {30};
    std::uint64_t m = 60;
    std::vector<std::uint64_t> quand;
    for (std::size_t i = 0; i < std::size(cas); ++i, m += 6) {
        clic(m, hx, 60);
        quand.push_back(m);
    }
    jeu = [&](std::uint64_t f) {
        for (std::size_t i = 0; i < quand.size(); ++i)
            if (f == quand[i] - 3) pairs[0].rec.vie = cas[i].vie;
    };
    joue(m + 5);
    word avant = 0;
    for (std::size_t i = 0; i < quand.size(); ++i) {
        SCOPED_TRACE("target's life " + std::to_string(cas[i].vie));
        EXPECT_EQ(coup(quand[i]), 0);
        EXPECT_EQ(apres(quand[i]).score, avant);
        EXPECT_EQ(apres(quand[i] + 1).score, avant + cas[i].points);
        avant = apres(quand[i] + 1).score;
    }
}

TEST_F(Match, ALeavingRecordTakesThePlayerAway) {
    touches = {30};
    clic(60, hx, 60);
    clic(80, hx, 60);
    jeu = [&](std::uint64_t m) {
        if (m == 70) pairs[0].rec.present = 0;
    };
    joue(90);
    EXPECT_EQ(coup(60), 0);
    EXPECT_EQ(coup(80), 0xFF);
}

// Records whose slot, animal or hole lie outside their tables are dropped,
// hit and all; a record naming another slot stands for that slot only.
TEST_F(Match, RecordsOutsideTheTablesAreDropped) {
    struct Cas {
        const char* nom;
        byte num, typspr, position;
        bool pris;
    };
    const Cas cas[] = {
        {"in range", 2, 3, 6, true},  {"slot 4", 4, 0, 0, false}, {"slot 255", 255, 0, 0, false},
        {"animal 4", 2, 4, 0, false}, {"hole 7", 2, 0, 7, false}, {"hole 255", 2, 0, 255, false},
    };
    auto& e = ajoute_pair(joueur_nomme("E", 2));
    e.emet = false;
    std::uint64_t m = 40;
    std::vector<std::uint64_t> quand;
    for (std::size_t i = 0; i < std::size(cas); ++i, m += 5) quand.push_back(m);
    jeu = [&](std::uint64_t f) {
        for (std::size_t i = 0; i < quand.size(); ++i)
            if (f == quand[i]) {
                joueur r = joueur_nomme("E", cas[i].num, cas[i].typspr, cas[i].position);
                std::memset(r.nom, 'Q', sizeof r.nom);  // no end to the name either
                r.perso = 1;
                r.pts = 10;
                r.sy = -32768;
                const pc::datagram d = paquet(r, e.noeud);
                e.lien->send(d.data(), d.size());
            }
    };
    joue(m + 5);
    std::int16_t vie = 100;
    for (std::size_t i = 0; i < quand.size(); ++i) {
        SCOPED_TRACE(cas[i].nom);
        if (cas[i].pris) vie = std::int16_t(vie - 10);
        EXPECT_EQ(apres(quand[i] + 1).vie, vie);
    }
}

}  // namespace
