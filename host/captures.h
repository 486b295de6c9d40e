// The player's screenshots (F12 in the window): the picture as the player
// sees it, each in a file of its own that no later one overwrites.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// 'chosen' when given; else <XDG pictures folder>/Brumelt when the user
// has one, else $XDG_DATA_HOME/brumelt/captures ($XDG_DATA_HOME defaulting
// to $HOME/.local/share); else captures/ in the working folder.
std::string captures_dir(const std::string& chosen);

// The picture w by h enlarged as the window shows it: 4:3 when 'aspect'
// (320 by 200 gives 1600 by 1200, each pixel 5 by 6), square pixels
// otherwise, an integer factor up to about 1280 pixels across.
void player_view(const std::vector<std::uint32_t>& rgb, int w, int h, bool aspect, std::vector<std::uint32_t>& out,
                 int& out_w, int& out_h);

// Writes the picture the card shows now, as player_view gives it, to the
// next free <dir>/<name>-NNNN.png (after the highest number there, never
// over a file); returns the file's whole path, or "" when it cannot write.
std::string save_capture(const std::string& dir, const std::string& name, bool aspect);

}  // namespace host
