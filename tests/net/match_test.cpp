// The match, played against stations the test plays: the duck cycle, the
// holes, the hit band, life and score, and what a record may not do.
#include <map>
#include <set>

#include "net/reseau.h"
#include "station.h"

namespace {

constexpr int left_button = 1, right_button = 2;
// ALICE, slot 0, stands raised in hole 0 (250, 73) with the animal 0, 28
// pixels wide: the band of a hit on her is 236 to 264 across, 54 to 72 down.
constexpr int hx = 250, hy = 73;

class Match : public OnNetwork {
protected:
    std::uint64_t match_start = 0;                // the frame at which the match's first record was heard
    std::function<void(std::uint64_t)> on_frame;  // frames from that one
    std::map<std::uint64_t, int> clicks;          // match frame -> buttons pressed
    std::set<std::uint64_t> keys;                 // match frames of a key

    void SetUp() override {
        OnNetwork::SetUp();
        add_peer(named_player("ALICE", 0, 0, 0));
        join_game("BOB");
        on_every_frame = [this](std::uint64_t f) {
            if (!match_start && !match().empty()) match_start = match().front().frame;
            if (!match_start) return;
            const std::uint64_t m = f - match_start;
            if (keys.count(m)) pc::key_push(' ', 0x39);
            auto c = clicks.find(m);
            if (c != clicks.end())
                pc::mouse_set(2 * (c->second >> 16), 2 * ((c->second >> 8) & 0xFF), c->second & 0xFF);
            else if (clicks.count(m - 1))
                pc::mouse_set(2 * 160, 2 * 190, 0);
            if (on_frame) on_frame(m);
        };
    }
    void click(std::uint64_t m, int x, int y, int buttons = left_button) { clicks[m] = x << 16 | y << 8 | buttons; }
    // The record sent in the loop turn that followed match frame m.
    const joueur& after(std::uint64_t m) const {
        for (const Sent& e : sent)
            if (e.frame == match_start + m + 1) return e.rec;
        throw std::runtime_error("no record after frame " + std::to_string(m));
    }
    // The hit a click at match frame m made: the slot hit, FFh for none.
    byte hit_at(std::uint64_t m) const { return after(m + 1).perso; }
    void run_frames(std::uint64_t frames) {
        frame_limit = 20000;
        on_frame = [frames, j = on_frame](std::uint64_t m) {
            if (j) j(m);
            if (m == frames) throw pc::ProgramExit{124};
        };
        ASSERT_EQ(run_program(), 124);
        ASSERT_NE(match_start, 0u) << "the match began";
    }
};

// Sinking from the start, hidden, a key: up at a hole; a key: down again.
// Keys while moving change nothing.
TEST_F(Match, TheDuckCycle) {
    keys = {10, 40, 45, 70, 72, 100};
    run_frames(140);
    std::vector<int> sy;
    for (std::uint64_t m = 0; m < 130; ++m) sy.push_back(after(m).sy);
    // the duck states, turn by turn: the first turn took 1 to 2
    std::vector<int> expected;
    int v = 2, vy = 1;
    for (std::uint64_t m = 0; m < 130; ++m) {
        if (v == 30 || v == 0) vy = 0;
        if (keys.count(m)) {
            if (v == 30) vy = -2;
            if (v == 0) vy = 2;
        }
        v += vy;
        expected.push_back(v - 30);
    }
    EXPECT_EQ(expected[26], -1);
    EXPECT_EQ(expected[27], 0) << "hidden after the sinking";
    EXPECT_EQ(expected[40], -2) << "the key while hidden";
    EXPECT_EQ(expected[70], -28) << "the key while up";
    EXPECT_EQ(sy, expected);
}

// Three others hold holes 2, 3 and 4: every re-emergence is at a free hole,
// and the one being left counts as free.
TEST_F(Match, ComingUpAtAFreeHole) {
    pairs[0].rec.position = 2;
    // C and D join once the match runs, so that BOB keeps number 1
    add_peer(named_player("C", 2, 1, 3)).sends = false;
    add_peer(named_player("D", 3, 2, 4)).sends = false;
    on_frame = [this](std::uint64_t m) {
        if (m == 1) pairs[1].sends = pairs[2].sends = true;
    };
    for (std::uint64_t m = 40; m < 40 + 40 * 40; m += 20) keys.insert(m);
    run_frames(40 + 40 * 40 + 40);
    std::vector<int> holes;
    for (std::uint64_t m = 40; m < 40 + 40 * 40; m += 40) holes.push_back(after(m).position);
    int repeats = 0;
    for (std::size_t i = 0; i < holes.size(); ++i) {
        EXPECT_TRUE(holes[i] == 0 || holes[i] == 1 || holes[i] == 5 || holes[i] == 6) << holes[i];
        if (i > 0) repeats += holes[i] == holes[i - 1];
    }
    EXPECT_GT(repeats, 0) << "the hole left is a free hole";
    EXPECT_EQ(std::set<int>(holes.begin(), holes.end()).size(), 4u);
}

struct Shot {
    const char* name;
    std::int16_t target_sy;  // how far ALICE is raised
    int x, y, buttons;
    bool hits;
};

TEST_F(Match, TheHitBand) {
    const Shot cases[] = {
        {"centre", -30, hx, 60, left_button, true},
        {"just above the edge", -30, hx, hy - 1, left_button, true},
        {"on the edge", -30, hx, hy, left_button, false},
        {"just below the top", -30, hx, hy - 19, left_button, true},
        {"on the top", -30, hx, hy - 20, left_button, false},
        {"left side", -30, hx - 14, 60, left_button, true},
        {"left of it", -30, hx - 15, 60, left_button, false},
        {"right side", -30, hx + 14, 60, left_button, true},
        {"right of it", -30, hx + 15, 60, left_button, false},
        {"half raised: inside", -15, hx, hy - 9, left_button, true},
        {"half raised: its top", -15, hx, hy - 10, left_button, false},
        {"hidden", 0, hx, hy - 1, left_button, false},
        {"both buttons", -30, hx, 60, left_button | right_button, false},
        {"the right button", -30, hx, 60, right_button, false},
    };
    keys = {30};  // BOB comes up, at 45
    std::uint64_t m = 60;
    std::vector<std::uint64_t> when;
    for (const Shot& t : cases) {
        click(m, t.x, t.y, t.buttons);
        when.push_back(m);
        m += 6;
    }
    on_frame = [&](std::uint64_t f) {
        for (std::size_t i = 0; i < when.size(); ++i)
            if (f == when[i] - 3) pairs[0].rec.sy = cases[i].target_sy;
    };
    run_frames(m + 5);
    for (std::size_t i = 0; i < when.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(hit_at(when[i]), cases[i].hits ? 0 : 0xFF);
        EXPECT_EQ(after(when[i] + 1).pts, cases[i].hits ? 10 : 0);
        EXPECT_EQ(after(when[i] + 2).perso, 0xFF) << "one record carries it";
    }
}

// A held button fires once; a shooter ducked by 10 or more hits nothing.
TEST_F(Match, HoldingTheButtonAndDucking) {
    keys = {30, 80};  // up at 45, ducking from 80
    on_frame = [](std::uint64_t m) {
        if (m == 60) pc::mouse_set(2 * hx, 2 * 60, left_button);
        if (m == 66) pc::mouse_set(2 * hx, 2 * 60, 0);
    };
    for (std::uint64_t m = 80; m < 96; m += 2) click(m, hx, hy - 1);
    run_frames(110);
    EXPECT_EQ(hit_at(60), 0);
    for (std::uint64_t m = 61; m < 66; ++m) EXPECT_EQ(hit_at(m), 0xFF) << m;
    for (std::uint64_t m = 80; m < 96; m += 2) {
        const int sy = after(m).sy + 30;
        SCOPED_TRACE("shooter ducked by " + std::to_string(sy));
        EXPECT_EQ(hit_at(m), sy <= 9 ? 0 : 0xFF);
    }
}

// Ten hits from 100 to 0, which shows 100 again; each record's hit is taken
// once, however long it stays the sender's newest.
TEST_F(Match, LifeAndHits) {
    std::vector<std::uint64_t> shots;
    shots.reserve(10);
    for (int i = 0; i < 10; ++i) shots.push_back(40 + 10 * i);
    on_frame = [&](std::uint64_t m) {
        Pair& a = pairs[0];
        a.rec.perso = 0xFF, a.rec.pts = 0;
        a.sends = true;
        for (std::uint64_t c : shots)
            if (m == c) a.rec.perso = 1, a.rec.pts = 10;
        // after the fourth hit ALICE falls silent for a while: her record
        // with the hit stays her newest
        for (std::uint64_t c = shots[3] + 1; c < shots[3] + 8; ++c)
            if (m == c) a.sends = false;
    };
    run_frames(160);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("hit " + std::to_string(i + 1));
        EXPECT_EQ(after(shots[i] - 1).vie, 100 - 10 * i);
        EXPECT_EQ(after(shots[i] + 1).vie, i == 9 ? 100 : 90 - 10 * i);
    }
}

TEST_F(Match, APointForTheHitThatFinishes) {
    const struct {
        std::int16_t vie;
        word points;
    } cases[] = {{100, 0}, {11, 0}, {10, 1}, {1, 1}, {-20, 1}};
    keys = {30};
    std::uint64_t m = 60;
    std::vector<std::uint64_t> when;
    for (std::size_t i = 0; i < std::size(cases); ++i, m += 6) {
        click(m, hx, 60);
        when.push_back(m);
    }
    on_frame = [&](std::uint64_t f) {
        for (std::size_t i = 0; i < when.size(); ++i)
            if (f == when[i] - 3) pairs[0].rec.vie = cases[i].vie;
    };
    run_frames(m + 5);
    word before = 0;
    for (std::size_t i = 0; i < when.size(); ++i) {
        SCOPED_TRACE("target's life " + std::to_string(cases[i].vie));
        EXPECT_EQ(hit_at(when[i]), 0);
        EXPECT_EQ(after(when[i]).score, before);
        EXPECT_EQ(after(when[i] + 1).score, before + cases[i].points);
        before = after(when[i] + 1).score;
    }
}

TEST_F(Match, ALeavingRecordTakesThePlayerAway) {
    keys = {30};
    click(60, hx, 60);
    click(80, hx, 60);
    on_frame = [&](std::uint64_t m) {
        if (m == 70) pairs[0].rec.present = 0;
    };
    run_frames(90);
    EXPECT_EQ(hit_at(60), 0);
    EXPECT_EQ(hit_at(80), 0xFF);
}

// Records whose slot, animal or hole lie outside their tables are dropped,
// hit and all; a record naming another slot stands for that slot only.
TEST_F(Match, RecordsOutsideTheTablesAreDropped) {
    struct Case {
        const char* name;
        byte num, typspr, position;
        bool taken;
    };
    const Case cases[] = {
        {"in range", 2, 3, 6, true},  {"slot 4", 4, 0, 0, false}, {"slot 255", 255, 0, 0, false},
        {"animal 4", 2, 4, 0, false}, {"hole 7", 2, 0, 7, false}, {"hole 255", 2, 0, 255, false},
    };
    auto& e = add_peer(named_player("E", 2));
    e.sends = false;
    std::uint64_t m = 40;
    std::vector<std::uint64_t> when;
    for (std::size_t i = 0; i < std::size(cases); ++i, m += 5) when.push_back(m);
    on_frame = [&](std::uint64_t f) {
        for (std::size_t i = 0; i < when.size(); ++i)
            if (f == when[i]) {
                joueur r = named_player("E", cases[i].num, cases[i].typspr, cases[i].position);
                std::memset(r.nom, 'Q', sizeof r.nom);  // no end to the name either
                r.perso = 1;
                r.pts = 10;
                r.sy = -32768;
                const pc::datagram d = packet_of(r, e.node);
                e.link->send(d.data(), d.size());
            }
    };
    run_frames(m + 5);
    std::int16_t vie = 100;
    for (std::size_t i = 0; i < when.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        if (cases[i].taken) vie = std::int16_t(vie - 10);
        EXPECT_EQ(after(when[i] + 1).vie, vie);
    }
}

}  // namespace
