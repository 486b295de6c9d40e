// A computer player of the network match: at every frame start it looks at
// the picture on the screen and moves the mouse and types on the keyboard,
// as a person at the machine would, at a person's pace.
#pragma once
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <utility>

#include "sight.h"
#include "skill.h"

namespace host::bot {

// A name from the player's own list, one per station of a computer.
std::string name_for_station(int station);

class Player {
public:
    // 'station' spaces the players of one computer in the lobby: players
    // who start their search within the same second take the same number.
    Player(const Skill& skill, std::string name, int station, std::uint32_t seed);
    // Frame 'frame' starts: look, then act through the mouse and keys.
    void play(std::uint64_t frame);

private:
    enum class Phase { startup, lobby, naming, choosing, searching, opening, match, left };
    enum class Posture { sinking, hidden, rising, up, ducking };
    enum class Aim { idle, noticing, moving, pressing, recovering };
    struct Point {
        double x = 160, y = 100;  // playfield pixels
    };

    void startup();
    void lobby();
    void type_keys();
    void search();
    void match();
    void posture();
    void shoot();
    void watch_the_list();

    void press(const char* key);
    void type(char c);
    void point(const Point& p, int buttons);
    std::uint64_t after(double ms) const;
    double reaction();
    Point aim_at(const Box& animal);
    void sweep_to(const Point& p);
    const Box* nearest(double x, double y, double within) const;

    Skill skill_;
    std::string name_;
    int station_;
    std::mt19937 rng_;

    std::uint64_t now_ = 0;
    Phase phase_ = Phase::startup;
    View view_, last_;
    double motion_ = 1;
    std::uint64_t still_since_ = 0;
    std::uint64_t patience_ = 0;  // reading the start-up report

    std::string keys_;  // still to type, '\r' for Enter, ' ' for Space
    std::uint64_t next_key_ = 0;
    std::uint64_t not_before_ = 0;  // the search starts no earlier

    Posture posture_ = Posture::sinking;
    bool has_moved_ = false;      // since the last duck key
    std::uint64_t key_at_ = 0;    // the last duck key
    std::uint64_t turn_at_ = 0;   // when to duck or come up next
    Farmyard farmyard_;
    PointerLook pointer_look_;
    std::vector<Box> animals_;
    Aim aim_ = Aim::idle;
    Point pointer_, from_, to_;
    std::pair<int, int> at_{160, 100};     // the pointer's pixel
    std::pair<int, int> shown_{160, 100};  // and a frame ago
    std::uint64_t aim_start_ = 0, aim_end_ = 0;
    int buttons_ = 0;
    std::uint64_t match_start_ = 0;
    int most_listed_ = 0;
    std::uint64_t leave_at_ = 0;  // once fewer players are listed
};

}  // namespace host::bot
