// The high-score picture of the player's own table (highscr2): the title,
// ten numbered rows and a line below them, left empty for the game to
// write the names, the scores and what became of a save in its letters.
#include <cstdio>

#include "content/lib/lettering.h"
#include "content/lib/registry.h"
#include "game/scoretable.h"
#include "screens_common.h"

using namespace art;
using content::TextStyle;

CONTENT_MAKER(screens_scoretable) {
    Image img = highscore_frame(42, 138);
    const content::Font& f8 = latin1_font8();
    for (int i = 0; i < 10; ++i) {
        const int y = tablerows::first + i * tablerows::pitch;
        // a dark groove under each row, so the letters stand on the wood
        img.fill_rect(tablerows::name_x - 3, y - 2, 238, 11, uint8_t(WOOD + 3));
        img.line(tablerows::name_x - 3, y + 9, tablerows::name_x + 234, y + 9, uint8_t(WOOD + 9));
        char num[8];
        std::snprintf(num, sizeof num, "%2d.", i + 1);
        const uint8_t c = i == 0 ? uint8_t(GOLD + 15) : uint8_t(CREAM + 13);
        content::draw_text(img, f8, 28, y, num, TextStyle{c, INK, -1, 1});
    }
    // the line of the save's outcome
    img.fill_rect(20, tablerows::message_y - 3, 280, 13, uint8_t(PURPLE + 2));
    out.picture("highscr2", img);
}
