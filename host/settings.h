// The window's settings that stay from one run to the next: its size,
// fullscreen, aspect and sound choice, in a small text file under the
// user's configuration folder (the XDG rules). Headless runs neither read
// nor write it.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "machine_options.h"

namespace host {

struct Settings {
    std::optional<int> window_w, window_h;  // the windowed size, in points
    std::optional<bool> fullscreen, aspect, sound, scores;
    bool operator==(const Settings&) const = default;
};

// $XDG_CONFIG_HOME/brumelt/settings.conf, $XDG_CONFIG_HOME defaulting to
// $HOME/.config; empty when neither is set.
std::string settings_path();
// Where the player's own files are kept (the high-score table):
// $XDG_DATA_HOME/brumelt, $XDG_DATA_HOME defaulting to $HOME/.local/share;
// empty when neither is set.
std::string scores_folder();

// The most a settings file may hold: a few lines, and the player's comments.
constexpr std::size_t settings_limit = 64 * 1024;

// The settings a file's text holds; a damaged text gives none, with the
// number of its first damaged line in 'damaged_line' (else 0).
Settings parse_settings(const std::string& text, int& damaged_line);
// The text of a file that holds 's'.
std::string settings_text(const Settings& s);

// A missing file gives no settings; a damaged one says so in one line on
// the terminal and gives none. One that cannot be read (not a regular
// file, a link, too large, not readable) says so and gives nothing: it is
// not to be written over.
std::optional<Settings> read_settings(const std::string& path);
// Creates the folder as needed; false when it cannot write, the reason in
// 'error' when given. The old file stays whole when a write fails.
bool write_settings(const std::string& path, const Settings& s, std::string* error = nullptr);

// The file's settings under the command line's: what the command line gave
// stays; also fills o.settings_file.
void apply_settings(MachineOptions& o, const Settings& s, const std::string& path);
// The settings that 'o' starts the window with.
Settings settings_of(const MachineOptions& o);

}  // namespace host
