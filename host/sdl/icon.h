// The window's icon, cut from the game's own pictures.
#pragma once
#include <string>

struct SDL_Window;

namespace host {

// Level 1's first marmot (sprite01.pcx, as leveldata.h cuts it), twice its
// size on a transparent 64 by 64; nothing when the picture is missing.
void set_game_icon(SDL_Window* window, const std::string& data_dir);

}  // namespace host
