// How well a computer player plays: three levels, each named by a word.
#pragma once
#include <optional>
#include <string_view>

namespace host::bot {

struct Skill {
    const char* word;
    double reaction_ms;  // median time to notice an animal that came up
    double move_ms;      // a sweep of the pointer across a target's width
    double spread_px;    // standard deviation of where the shot lands
    double shot_gap_ms;  // after a shot, before the next at the same animal
    double up_s;         // median time up before it ducks
    double hidden_s;     // median time hidden before it comes up again
};

inline constexpr Skill skills[] = {
    {"easy", 850, 420, 4.0, 650, 6.0, 1.6},
    {"medium", 520, 300, 2.4, 420, 4.5, 1.1},
    {"hard", 300, 200, 1.2, 260, 3.5, 0.7},
};
inline constexpr const char* skill_words = "easy, medium or hard";
inline constexpr const char* default_skill = "medium";

inline std::optional<Skill> skill_named(std::string_view word) {
    for (const Skill& s : skills)
        if (word == s.word) return s;
    return std::nullopt;
}

}  // namespace host::bot
