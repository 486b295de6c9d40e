// The machine as a whole: power-on, the folders and environment it is given,
// and what tests and hosts inspect and feed.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/types.h"

namespace pc {

// The machine's time is counted in dots of the VGA's 25.175 MHz dot clock
// so that scan lines and frames fall on whole numbers: 800 dots a line, 449
// lines a frame, 70.086 frames a second. Frame n starts at the start of its
// vertical retrace, at dot n * dots_per_frame.
constexpr std::uint64_t dot_hz = 25175000;
constexpr std::uint64_t dots_per_line = 800;
constexpr std::uint64_t lines_per_frame = 449;
constexpr std::uint64_t dots_per_frame = dots_per_line * lines_per_frame;
std::uint64_t ns_to_dots(std::uint64_t ns);
std::uint64_t dots_to_ns(std::uint64_t dots);

// Thrown by dos::exit once the exit handlers have run; host::run catches it
// and returns the code.
struct ProgramExit {
    int code;
};

// Power-on: planes 0, registers as after power-on and BIOS mode 03h, DAC
// zero, clock 0, keyboard empty, mouse at 0,0 without buttons, no exit
// handlers, console log empty, rand seeded 1, the XMS pool released.
void reset();

// The data folder (holding pcx/ and snd/) is the root of drive C:.
void set_data_dir(const std::string& path);
// The folder C:\<dos_name> lies in 'path' instead, outside the data folder
// (the player's own files); an empty path takes it back.
void mount_folder(const std::string& dos_name, const std::string& path);
void set_cwd(const std::string& dos_dir);  // "C:\\BIN" unless set
void set_env(const std::string& name, const std::string& value);
void unset_env(const std::string& name);
// 17 June 1994, noon: the calendar of a machine without a battery clock.
constexpr long power_on_calendar = 771854400;
// Calendar time in seconds at clock 0 (power_on_calendar unless set).
void set_calendar_start(long seconds);
// The text screen's 8x16 font: the bytes of a PSF1 file with a Unicode
// table, kept across reset(). Blank glyphs until then, or when they are
// empty or of another kind.
void set_text_font(const std::vector<byte>& psf);

// Inspectors.
byte* plane(int p);  // 64 KB
byte* dac();         // 768 bytes, 6-bit components
std::string console_log();
// The characters of the text screen (code page 437), a line a row, each
// without its trailing blanks, the empty rows at the bottom left out.
std::string text_screen();
std::uint64_t now_ns();
std::uint64_t frame_count();
// The picture the card shows now, as palette indices.
void displayed(std::vector<byte>& indices, int& w, int& h);
// The same picture through the DAC, as 0x00RRGGBB (black while the screen
// is off): what the hosts show.
void displayed_rgb32(std::vector<std::uint32_t>& rgb, int& w, int& h);
// The colour of each palette index in that picture.
std::array<std::uint32_t, 256> displayed_colours();
// A count that moves whenever that picture may have changed since it last
// stood still (in the text mode, always: the screen is plain memory).
std::uint64_t picture_version();

// Input, as the hardware would deliver it.
void mouse_set(int x, int y, int buttons);  // driver units, clamped to its range
void key_push(byte ascii, byte scan);       // dropped when the buffer is full
void mouse_range(int& x_min, int& x_max, int& y_min, int& y_max);
void mouse_position(int& x, int& y);  // where the pointer is now, driver units

void set_display_available(bool available);
void set_sound_device_available(bool available);
// Other answers of the start-up checks, until the next reset: the DOS
// version (6.22 at power-on) and a video BIOS without VBE.
void set_dos_version(byte major, byte minor);
void set_vesa_available(bool available);

}  // namespace pc
