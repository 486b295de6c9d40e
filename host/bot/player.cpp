#include "player.h"

#include <algorithm>
#include <cmath>

#include "host/keys.h"
#include "pc/machine/machine.h"

namespace host::bot {
namespace {

constexpr double frames_per_second = double(pc::dot_hz) / double(pc::dots_per_frame);
// Share of the picture that changes in a frame while the view scrolls; an
// animal or the pointer moving changes far less.
constexpr double scrolling = 0.2;
// What moves on a still text screen: the blinking cursor.
constexpr double text_still = 0.005;

std::uint64_t frames(double ms) { return std::uint64_t(std::max(1.0, ms * frames_per_second / 1000)); }

// When the search may start, in seconds from power-on, by station: a
// player takes its number at the first change of the clock's second in its
// search, from the names it has heard by then, and players who open a game
// are silent for the 2.4 seconds of its opening. So the first two open a
// game together at once, the third comes when they play, and the last
// (station 0, where a person usually sits) when all three play.
constexpr double search_start[4] = {11.3, 4.2, 5.5, 8.5};

const char* const names[] = {"ROBIN", "MARGOT", "FELIX", "LUCIE", "OSCAR", "NINA", "HUGO", "ZOE"};

}  // namespace

std::string name_for_station(int station) { return names[station % 8]; }

Player::Player(const Skill& skill, std::string name, int station, std::uint32_t seed)
    : skill_(skill), name_(std::move(name)), station_(station), rng_(seed) {}

std::uint64_t Player::after(double ms) const { return now_ + frames(ms); }

double Player::reaction() {
    std::lognormal_distribution<double> d(std::log(skill_.reaction_ms), 0.3);
    return d(rng_);
}

void Player::press(const char* key) {
    if (auto k = key_by_name(key)) pc::key_push(k->ascii, k->scan);
}

void Player::type(char c) {
    if (c == '\r') return press("Enter");
    if (auto k = key_for_char(c)) pc::key_push(k->ascii, k->scan);
}

void Player::point(const Point& p, int buttons) {
    pointer_ = p;
    buttons_ = buttons;
    const int x = int(std::lround(2 * p.x)), y = int(std::lround(2 * p.y));
    pc::mouse_set(x, y, buttons);
    at_ = {x / 2, y / 2};  // the playfield pixel the program takes from the driver
}

void Player::play(std::uint64_t frame) {
    now_ = frame;
    last_ = std::move(view_);
    view_ = look();
    motion_ = moved(last_, view_);
    if (motion_ > (view_.text() ? text_still : 0.01)) still_since_ = now_;
    switch (phase_) {
    case Phase::startup: return startup();
    case Phase::lobby: return lobby();
    case Phase::naming:
    case Phase::choosing: return type_keys();
    case Phase::searching:
    case Phase::opening: return search();
    case Phase::match: return match();
    case Phase::left: return;
    }
}

// The start-up report waits for a key once it has been read.
void Player::startup() {
    if (!patience_) patience_ = frames(std::uniform_real_distribution<double>(300, 500)(rng_));
    if (!view_.text() || now_ - still_since_ < patience_) return;
    press("Space");
    phase_ = Phase::lobby;
}

// The lobby has faded in and asks for the name.
void Player::lobby() {
    if (view_.text() || dark(view_) || now_ - still_since_ < frames(300)) return;
    keys_ = name_ + "\r";
    next_key_ = after(200);
    phase_ = Phase::naming;
}

// The name at a typist's pace, then the animal: Space turns to the next,
// Enter takes it and starts the search.
void Player::type_keys() {
    if (now_ < next_key_) return;
    if (keys_.empty()) {
        if (phase_ == Phase::choosing) {
            phase_ = Phase::searching;
            return;
        }
        phase_ = Phase::choosing;
        keys_ = std::string(std::uniform_int_distribution<int>(0, 3)(rng_), ' ') + "\r";
        next_key_ = after(300);
        not_before_ = std::uint64_t(search_start[station_ % 4] * frames_per_second);
        return;
    }
    if (phase_ == Phase::choosing && keys_ == "\r" && now_ < not_before_) return;
    type(keys_.front());
    keys_.erase(0, 1);
    std::uniform_real_distribution<double> gap(phase_ == Phase::naming ? 70 : 150, phase_ == Phase::naming ? 130 : 250);
    next_key_ = after(gap(rng_));
}

// No key while searching: any key would end the search. The game opens
// with a fade to black; the match comes after it.
void Player::search() {
    if (phase_ == Phase::searching) {
        if (!view_.text() && dark(view_)) phase_ = Phase::opening;
        return;
    }
    if (view_.text() || dark(view_)) return;
    phase_ = Phase::match;
    match_start_ = now_;
    key_at_ = now_;
    point(pointer_, 0);
}

void Player::match() {
    if (view_.text()) return void(phase_ = Phase::left);
    // the picture shows the pointer where it was two frames ago: the
    // program read it in the last frame and the page it drew is shown now
    pointer_look_.seen_at(view_, shown_.first, shown_.second);
    shown_ = at_;
    posture();
    if (posture_ == Posture::up) {
        if (motion_ < scrolling) farmyard_.learn(view_, pointer_look_);
        animals_ = farmyard_.animals(view_, pointer_look_);
        shoot();
    }
    watch_the_list();
}

// Down and up: a key while hidden or up; the view scrolls in between.
void Player::posture() {
    if (motion_ >= scrolling) has_moved_ = true;
    const bool settled = has_moved_ && now_ - still_since_ >= 3 && motion_ < scrolling;
    std::lognormal_distribution<double> up(std::log(skill_.up_s), 0.4), hidden(std::log(skill_.hidden_s), 0.4);
    switch (posture_) {
    case Posture::sinking:
    case Posture::ducking:
        if (!settled) break;
        posture_ = Posture::hidden;
        turn_at_ = after(1000 * std::max(0.3, hidden(rng_)));
        break;
    case Posture::rising:
        if (!settled) break;
        posture_ = Posture::up;
        turn_at_ = after(1000 * std::max(0.8, up(rng_)));
        break;
    case Posture::hidden:
        if (now_ < turn_at_) break;
        press("Space");
        posture_ = Posture::rising;
        has_moved_ = false;
        key_at_ = now_;
        break;
    case Posture::up:
        if (now_ < turn_at_ || buttons_) break;
        press("Space");
        posture_ = Posture::ducking;
        aim_ = Aim::idle;
        has_moved_ = false;
        key_at_ = now_;
        break;
    }
    // a key read while the view was still moving does nothing: again
    if ((posture_ == Posture::rising || posture_ == Posture::ducking) && !has_moved_ && now_ - key_at_ > 70) {
        posture_ = posture_ == Posture::rising ? Posture::hidden : Posture::up;
        turn_at_ = now_;
    }
}

const Box* Player::nearest(double x, double y, double within) const {
    const Box* best = nullptr;
    double best_d = within;
    for (const Box& b : animals_) {
        const double d = std::hypot((b.x0 + b.x1) / 2.0 - x, (b.y0 + b.y1) / 2.0 - y);
        if (d < best_d) best = &b, best_d = d;
    }
    return best;
}

// Into the upper part of what shows of it, which lies above its hole's
// edge, give or take the player's spread.
Player::Point Player::aim_at(const Box& animal) {
    std::normal_distribution<double> off(0, skill_.spread_px);
    return {(animal.x0 + animal.x1) / 2.0 + off(rng_),
            animal.y0 + std::max(1.0, 0.35 * animal.h()) + 0.6 * off(rng_)};
}

// The pointer's way to p: longer for a longer way, slow at both ends.
void Player::sweep_to(const Point& p) {
    from_ = pointer_;
    to_ = p;
    const double distance = std::hypot(p.x - from_.x, p.y - from_.y);
    std::lognormal_distribution<double> jitter(0, 0.15);
    aim_start_ = now_;
    aim_end_ = after(skill_.move_ms * (0.4 + 0.3 * std::log2(1 + distance / 8)) * jitter(rng_));
    aim_ = Aim::moving;
}

void Player::shoot() {
    switch (aim_) {
    case Aim::idle:
        if (animals_.empty()) break;
        to_ = {(animals_.front().x0 + animals_.front().x1) / 2.0, (animals_.front().y0 + animals_.front().y1) / 2.0};
        if (const Box* b = nearest(pointer_.x, pointer_.y, 1e9)) to_ = {(b->x0 + b->x1) / 2.0, (b->y0 + b->y1) / 2.0};
        aim_end_ = after(reaction());
        aim_ = Aim::noticing;
        break;
    case Aim::noticing:
        if (now_ < aim_end_) break;
        if (const Box* b = nearest(to_.x, to_.y, 24))
            sweep_to(aim_at(*b));
        else
            aim_ = Aim::idle;
        break;
    case Aim::moving: {
        const double t = std::min(1.0, double(now_ - aim_start_) / double(aim_end_ - aim_start_));
        const double s = t * t * t * (10 - 15 * t + 6 * t * t);
        point({from_.x + (to_.x - from_.x) * s, from_.y + (to_.y - from_.y) * s}, 0);
        if (t < 1) break;
        point(to_, 1);
        aim_end_ = now_ + std::uniform_int_distribution<int>(2, 4)(rng_);
        aim_ = Aim::pressing;
        break;
    }
    case Aim::pressing:
        if (now_ < aim_end_) break;
        point(pointer_, 0);
        aim_end_ = after(skill_.shot_gap_ms * std::uniform_real_distribution<double>(0.8, 1.3)(rng_));
        aim_ = Aim::recovering;
        break;
    case Aim::recovering:
        if (now_ < aim_end_) break;
        // the same animal again if it is still there; a new one is noticed anew
        if (const Box* b = nearest(pointer_.x, pointer_.y, 24))
            sweep_to(aim_at(*b));
        else
            aim_ = Aim::idle;
        break;
    }
}

// A player who leaves drops out of the list: the computer player leaves
// too, a moment later.
void Player::watch_the_list() {
    if (now_ - match_start_ < frames(2000) || motion_ >= scrolling) return;
    const std::array<bool, 4> lines = listed(view_);
    const int n = int(std::count(lines.begin(), lines.end(), true));
    most_listed_ = std::max(most_listed_, n);
    if (n >= most_listed_) {
        leave_at_ = 0;
        return;
    }
    if (!leave_at_) leave_at_ = after(600 + 2 * reaction());
    if (now_ < leave_at_) return;
    point(pointer_, 0);
    press("Esc");
    phase_ = Phase::left;
}

}  // namespace host::bot
