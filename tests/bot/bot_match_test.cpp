// A computer player at the machine's mouse and keys, in a match against a
// station the test plays on the virtual network: ALICE, who comes up at one
// hole after another, stays a while and ducks again. What the player did is
// read from the records its program sends, as any other station reads them.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/bot/player.h"
#include "host/png.h"
#include "station.h"

namespace {

constexpr double hz = 70.086;

struct Outcome {
    int status = -1;
    std::vector<OnNetwork::Sent> match;  // the player's records from its match on
    double hits_a_minute = 0;
    std::vector<double> reactions_ms;  // from ALICE's rise to the next press
    std::uint64_t alice_left = 0;      // the frame of her leaving record
    int presses = 0;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

class BotMatch : public OnNetwork {
protected:
    // ALICE's turns: hidden, up at a hole for a while, down; 'up_frames'
    // long and at holes around the farmyard.
    static constexpr int holes[] = {0, 2, 3, 5, 6, 1, 4};
    struct Hole {
        int x, y;  // the centre of an animal in it, the row of its edge
    };
    static constexpr Hole at[7] = {{250, 73}, {278, 152}, {180, 133}, {110, 81}, {17, 180}, {302, 24}, {150, 133}};
    int up_frames = 200, hidden_frames = 70;
    double minutes = 1;
    std::string capture;  // a picture of the match, half-way

    Outcome play(const host::bot::Skill& skill, std::uint32_t seed) {
        Outcome out;
        Pair& alice = add_peer(named_player("ALICE", 0, 2, 0));
        host::bot::Player bot(skill, "ROBIN", 1, seed);
        std::uint64_t start = 0, rise = 0;
        const std::uint64_t length = std::uint64_t(minutes * 60 * hz);
        bool pressed_since_rise = true;
        on_every_frame = [&](std::uint64_t f) {
            bot.play(f);
            const std::vector<Sent> m = match();
            if (!start && !m.empty()) start = m.front().frame;
            if (!start) return;
            const std::uint64_t t = f - start;
            if (!capture.empty() && t == length / 2) host::save_screen_png(capture);
            if (t >= length) {
                if (alice.rec.present) out.alice_left = f;
                alice.rec.present = 0;
                return;
            }
            // her duck cycle: she sinks at the start as every player does
            const int turn = up_frames + hidden_frames, k = int(t / turn), in = int(t % turn);
            alice.rec.position = byte(holes[k % 7]);
            alice.rec.sy = std::int16_t(in < hidden_frames        ? 0
                                        : in < hidden_frames + 15 ? -2 * (in - hidden_frames + 1)
                                        : in < turn - 15          ? -30
                                                                  : -2 * (turn - in));
            if (in == hidden_frames) rise = f, pressed_since_rise = false;
            // the player's first press at her after she began to rise, while it was up
            const Hole h = at[alice.rec.position];
            const joueur& r = m.back().rec;
            if (!pressed_since_rise && r.bout == 1 && m.back().frame > rise && std::abs(r.x - h.x) <= 20 &&
                r.y > h.y - 30 && r.y < h.y + 5) {
                pressed_since_rise = true;
                const auto up = std::find_if(m.begin(), m.end(), [&](const Sent& e) { return e.frame >= rise; });
                if (up != m.end() && up->rec.sy == -30) out.reactions_ms.push_back((m.back().frame - rise) * 1000 / hz);
            }
        };
        frame_limit = std::uint64_t((minutes * 60 + 40) * hz);
        out.status = run_program();
        on_every_frame = nullptr;  // it holds this call's locals
        out.match = match();
        int hits = 0;
        for (const Sent& e : out.match) hits += e.rec.perso == 0 && e.rec.pts == 10 && e.frame < start + length;
        for (const Sent& e : out.match) out.presses += e.rec.bout == 1 && e.frame < start + length;
        out.hits_a_minute = hits / minutes;
        return out;
    }
};

struct Level {
    const char* word;
    std::uint32_t seed;
};

// The whole match: the name, the lobby, a minute of play, and out when
// ALICE leaves.
TEST_F(BotMatch, PlaysAMatchAndLeavesWhenTheOtherPlayerLeaves) {
    capture = std::string(CAPTURES_DIR) + "/bot_match.png";
    const Outcome o = play(*host::bot::skill_named("medium"), 7);
    EXPECT_EQ(o.status, 0) << "the program ended as after Esc";
    ASSERT_FALSE(o.match.empty()) << "it reached the match";
    for (const Sent& e : sent) EXPECT_STREQ(e.rec.nom, "ROBIN");
    EXPECT_EQ(o.match.front().rec.num_joueur, 1) << "the number after ALICE's";
    // ducks and comes up again, more than once in the minute
    int downs = 0, ups = 0;
    for (std::size_t i = 1; i < o.match.size(); ++i) {
        downs += o.match[i].rec.sy == 0 && o.match[i - 1].rec.sy != 0;
        ups += o.match[i].rec.sy == -30 && o.match[i - 1].rec.sy != -30;
    }
    EXPECT_GE(downs, 3);
    EXPECT_GE(ups, 3);
    EXPECT_GT(o.hits_a_minute, 5) << "hits ALICE";
    // leaves a moment after her: not at once, within a few seconds
    const Sent& last = o.match.back();
    EXPECT_EQ(last.rec.present, 0) << "the leaving record";
    ASSERT_GT(o.alice_left, 0u);
    EXPECT_GT(last.frame, o.alice_left + std::uint64_t(0.4 * hz));
    EXPECT_LT(last.frame, o.alice_left + std::uint64_t(5 * hz));
}

// Hits a minute rise with the skill and the reaction shortens, over one
// seed for each.
TEST_F(BotMatch, TheSkillsPlayBetterInTurn) {
    std::vector<Outcome> all;
    for (const host::bot::Skill& s : host::bot::skills) {
        if (!all.empty()) {
            // a fresh machine and network for each
            TearDown();
            pairs.clear();
            sent.clear();
            SetUp();
        }
        all.push_back(play(s, 11));
        std::printf("%s: %.1f hits a minute of %d shots, reaction median %.0f ms over %zu rises\n", s.word,
                    all.back().hits_a_minute, all.back().presses, median(all.back().reactions_ms),
                    all.back().reactions_ms.size());
        EXPECT_EQ(all.back().status, 0) << s.word;
        EXPECT_GE(all.back().reactions_ms.size(), 5u) << s.word;
    }
    for (std::size_t i = 1; i < all.size(); ++i) {
        EXPECT_GT(all[i].hits_a_minute, all[i - 1].hits_a_minute) << host::bot::skills[i].word;
        EXPECT_LT(median(all[i].reactions_ms), median(all[i - 1].reactions_ms)) << host::bot::skills[i].word;
    }
}

}  // namespace
