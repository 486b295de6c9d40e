// The calls one frame of each level makes, in their order: the linker hands
// every call of the pieces below to a wrapper that notes it and passes it
// on. Only the level's own calls are noted, not those the pieces make.
#include "game/bonus.h"
#include "game/hud.h"
#include "scene_test.h"

namespace {

bool trace = false;
int depth = 0;
std::vector<std::string> calls;
// The starts of the level's marmot and bonus arrays. The wrappers subtract them from the pointers
// they receive to note an index, so une_image must set them before it turns the trace on.
const marmotte* marmottes = nullptr;
const spritetyp* bonus = nullptr;

// Notes a call made by the level itself, then makes it.
template <class N, class F>
auto note(N&& call, F&& f) {
    if (trace && depth == 0) calls.push_back(call());
    ++depth;
    struct depth_guard {
        ~depth_guard() { --depth; }
    } f_;
    return f();
}

std::string n(const char* name, long a) { return std::string(name) + " " + std::to_string(a); }
std::string n(const char* name, long a, long b) { return n(name, a) + "," + std::to_string(b); }

}  // namespace

#define WRAP(SYM, RET, PARAMS, ARGS, CALL)                                                 \
    extern "C" RET __real_##SYM PARAMS;                                                    \
    extern "C" RET __wrap_##SYM PARAMS {                                                   \
        return note([&] { return std::string(CALL); }, [&] { return __real_##SYM ARGS; }); \
    }

WRAP(_Z10copyscreentt, void, (word s, word d), (s, d), "copyscreen")
WRAP(_Z9movebonusP9spritetypS0_sPs, void, (spritetyp * c, spritetyp* b, std::int16_t l, std::int16_t* s), (c, b, l, s),
     n("movebonus", l))
WRAP(_Z12movemarmotteP8marmotteP9spritetypsss, void,
     (marmotte * m, spritetyp* s, std::int16_t a, std::int16_t b, std::int16_t c), (m, s, a, b, c),
     n("movemarmotte", m - marmottes, c))
WRAP(_Z9putspritetss9spritetyp, void, (word p, std::int16_t x, std::int16_t y, spritetyp s), (p, x, y, s),
     n("putsprite", x, y))
WRAP(_Z12putspriteclptss9spritetyp, void, (word p, std::int16_t x, std::int16_t y, spritetyp s), (p, x, y, s),
     n("putspriteclp", y))
WRAP(_Z11movefloconss, void, (std::int16_t k), (k), n("moveflocons", k))
WRAP(_Z10banderolesP9spritetyp, void, (spritetyp * c), (c), "banderoles")
WRAP(_Z8affscoreP6joueurP9spritetyp, void, (joueur * j, spritetyp* c), (j, c), "affscore")
WRAP(_Z5affnbsssP9spritetyp, void, (std::int16_t x, std::int16_t y, std::int16_t v, spritetyp* c), (x, y, v, c),
     n("affnb", x, y))
WRAP(_Z7affammosss9spritetypS_, void, (std::int16_t x, std::int16_t y, std::int16_t k, spritetyp a, spritetyp m),
     (x, y, k, a, m), n("affammo", x, y))
WRAP(_Z9explosionstPsP9spritetyp, void, (std::int16_t d, word i, std::int16_t* b, spritetyp* s), (d, i, b, s),
     n("explosion", d))
WRAP(_Z7remousePtS_t, word, (word * x, word* y, word m), (x, y, m), "remouse")
WRAP(_Z12testmarmotteP8marmotteP6joueurP9spritetyp, void, (marmotte * m, joueur* j, spritetyp* s), (m, j, s),
     n("testmarmotte", m - marmottes))
WRAP(_Z9testbonusP6joueurP9spritetypS2_, void, (joueur * j, spritetyp* b, spritetyp* c), (j, b, c),
     n("testbonus", b - bonus))
WRAP(_Z10tirbazookaP6joueurP8marmotteiP9spritetypPs, void,
     (joueur * j, marmotte* m, int k, spritetyp* b, std::int16_t* z), (j, m, k, b, z), n("tirbazooka", k))
WRAP(_Z6toucheP8marmotteP6joueur, void, (marmotte * m, joueur* j), (m, j), n("touche", m - marmottes))
WRAP(_Z11start_soundP5SOUNDii, void, (SOUND * s, int v, int l), (s, v, l), n("start_sound", v))
WRAP(_Z10recompenseP6joueurP9spritetypt, void, (joueur * j, spritetyp* c, word s), (j, c, s), n("recompense", s))
WRAP(_Z4jourv, void, (), (), "jour")
WRAP(_Z8secousses, void, (std::int16_t b), (b), "secousse")
WRAP(_Z7switchpv, void, (), (), "switchp")
WRAP(_Z11waitretracev, void, (), (), "waitretrace")
WRAP(_Z6getpalPh, void, (byte * p), (p), "getpal")
WRAP(_Z6setpalPKh, void, (const byte* p), (p), "setpal")
WRAP(_ZN3dos5delayEj, void, (unsigned ms), (ms), n("delay", ms))
WRAP(_ZN3dos4randEv, int, (), (), "rand")

namespace {

using namespace leveldata;
using trace_t = std::vector<std::string>;

// One frame of the level in b with the debug overlay on, after its first
// second, and a shot at (x, y).
template <class S>
trace_t one_frame(SceneRig<S>& b, int x, int y) {
    marmottes = b.n.mar;
    bonus = b.n.bonus;
    b.o.fps = 1;
    pc::mouse_set(2 * x, 2 * y, left_button);
    ++b.n.nbimage;
    calls.clear();
    trace = true;
    image(b.n, b.o, b.start, b.start + 2);
    trace = false;
    return calls;
}

void add(trace_t& t, std::initializer_list<std::string> l) { t.insert(t.end(), l); }
template <class S>
void marmots_move(trace_t& t, const S& n) {
    for (int i = 0; i < n.nbmar; ++i) t.push_back(::n("movemarmotte", i, n.table.mvt.d3));
}
template <class S>
void decor(trace_t& t, const S& n) {
    for (const spritetyp& d : n.decor) t.push_back(::n("putsprite", d.px, d.py));
}
void debug(trace_t& t) {
    for (int y : {24, 48, 72, 96, 120}) t.push_back(n("affnb", 0, y));
}
template <class S>
void marmot_shots(trace_t& t, const S& n) {
    for (int i = 0; i < n.nbmar; ++i) t.push_back(::n("testmarmotte", i));
}
void bonus_shot(trace_t& t, std::initializer_list<int> l) {
    for (int i : l) t.push_back(n("testbonus", i));
}

// Nothing at (x, y) in any level: only the order is looked at.
constexpr int vx = 315, vy = 195;

TEST(Trace, Level1) {
    SceneRig<scene1> b;
    for (int i = 1; i < 75; ++i) b.image(vx, vy);  // the frame of a daylight step
    const trace_t seen = one_frame(b, vx, vy);
    trace_t t{"copyscreen", n("putspriteclp", b.n.soleil.py)};
    marmots_move(t, b.n);
    decor(t, b.n);
    add(t, {"movebonus 1", "moveflocons 999", "affscore", n("putspriteclp", 0)});
    debug(t);
    t.push_back("remouse");
    marmot_shots(t, b.n);
    bonus_shot(t, {0, 1, 2});
    add(t, {"start_sound 2", "jour", "recompense 50", "switchp", "waitretrace"});
    EXPECT_EQ(seen, t);
}

TEST(Trace, Level2WithTheBazookaExplodingAndTheGiftFalling) {
    SceneRig<scene2> b(100);
    b.n.j1.arme[1] = 1, b.n.j1.ammo[1] = 3;
    b.image(160, 100, left_button);
    b.image(vx, vy);
    b.n.bonus[4].vx = etat::actif, b.n.bonus[4].px = 100, b.n.bonus[4].py = 50;
    ASSERT_NE(b.n.bazouk, 0);
    const trace_t seen = one_frame(b, vx, vy);
    trace_t t{"copyscreen", "movebonus 2"};
    marmots_move(t, b.n);
    decor(t, b.n);
    add(t, {n("putspriteclp", b.n.bonus[4].py), "banderoles", "affscore", n("affammo", 0, 10), "explosion 11"});
    debug(t);
    t.push_back("remouse");
    marmot_shots(t, b.n);
    bonus_shot(t, {3, 4, 5, 6, 7, 8, 9, 10});
    add(t, {"tirbazooka 8", "recompense 75", "secousse", "switchp", "waitretrace"});
    EXPECT_EQ(seen, t);
}

TEST(Trace, Level3TheMagicShot) {
    SceneRig<scene3> b(100);
    b.image(vx, vy);
    b.n.j1.arme[2] = 1;
    for (marmotte& m : b.n.mar) m.t = 5;
    b.n.mar[3].typspr = 5;  // already hit: not struck again
    const trace_t seen = one_frame(b, vx, vy);
    trace_t t{"copyscreen", "movebonus 3"};
    marmots_move(t, b.n);
    decor(t, b.n);
    add(t, {"banderoles", "affscore"});
    debug(t);
    t.push_back("remouse");
    marmot_shots(t, b.n);
    bonus_shot(t, {5, 6, 7, 8, 0});
    add(t, {"touche 0", "touche 1", "touche 2", "touche 4", "start_sound 3", "recompense 60"});
    for (int y : {-5, -5, -5, 25, 25}) add(t, {"rand", n("putspriteclp", y)});
    add(t, {"delay 20", "switchp", "waitretrace", "getpal", "setpal"});
    EXPECT_EQ(seen, t);
    // A plain shot while the lightning runs.
    b.image(vx, vy);
    const trace_t later = one_frame(b, vx, vy);
    const auto sound = std::find(later.begin(), later.end(), "start_sound 2");
    ASSERT_NE(sound, later.end());
    EXPECT_EQ(*(sound - 1), "testbonus 0");
    EXPECT_EQ(*(sound + 1), "recompense 60");
    EXPECT_EQ(later.back(), "waitretrace");
}

TEST(Trace, Level4WithTheBazookaExploding) {
    SceneRig<scene4> b(100);
    b.n.j1.arme[1] = 1, b.n.j1.ammo[1] = 3;
    b.image(160, 100, left_button);
    b.image(vx, vy);
    ASSERT_NE(b.n.bazouk, 0);
    const trace_t seen = one_frame(b, vx, vy);
    trace_t t{"copyscreen", "movebonus 4"};
    marmots_move(t, b.n);
    decor(t, b.n);
    add(t, {"banderoles", "affscore"});
    debug(t);
    add(t, {n("affammo", 0, 10), "explosion 11", "remouse"});
    marmot_shots(t, b.n);
    bonus_shot(t, {0, 7, 16});
    add(t, {"tirbazooka 7", "recompense 50", "secousse", "switchp", "waitretrace"});
    EXPECT_EQ(seen, t);
}

}  // namespace
