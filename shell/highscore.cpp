#include "shell/highscore.h"

#include <cstring>

#include "modexlib/modexlib.h"
#include "pc/dos.h"
#include "pc/prompt.h"
#include "shell/blockfile.h"
#include "shell/screens.h"
#include "shell/sounds.h"

namespace {

const char hig_name[] = "BRUMELT.HIG";

}  // namespace

void (*tablescreen)(word score) = nullptr;

void openhighscore(const char* picture) {
    init_modex();
    if (!early_build) {
        reinitsounds();
        loadsounds(8);
        start_sound(sample[0], 1, 0);
    }
    clr_buf_kbd();
    loadpcx(picture);
    p13_2_modex(page[0], 16000);
}

void closehighscore() {
    if (!early_build) reinitsounds();
}

void showhighscore() {
    if (tablescreen) return tablescreen(0);
    openhighscore("..\\pcx\\highscor.pcx");
    pc::prompt(pc::any_key);
    dos::getch();
    closehighscore();
}

int savehighscore(highscore* h) { return saveblock(hig_name, h, sizeof *h); }

int loadhighscore(highscore* h) { return loadblock(hig_name, h, sizeof *h); }

void shifthighscore(highscore* h, byte b) {
    // Works from the last place upwards so each entry is copied before it is overwritten. With b =
    // 7, entry 8 goes to 9, then 7 to 8; b = 9 moves nothing.
    for (int i = 9; i > b; --i) {
        // a name that fills its 40 bytes without a terminator is cut at 39
        std::strncpy(h->hs[i].nom, h->hs[i - 1].nom, sizeof h->hs[i].nom - 1);
        h->hs[i].nom[sizeof h->hs[i].nom - 1] = 0;
        h->hs[i].score = h->hs[i - 1].score;
    }
}
