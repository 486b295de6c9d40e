/*
 * Builds the options record from defaults and command-line words, and runs the start-up checks and
 * device set-up.
 */
#include "shell/startup.h"

#include <cstring>

#include "modexlib/modexlib.h"
#include "pc/dos.h"
#include "shell/checks.h"
#include "shell/sounds.h"

options defaultoptions() {
    // The braces zero every field, so brightness, lefty, snd, invcol and fps start at 0.
    options o{};
    o.sens_x = 48;
    o.sens_y = 72;
    o.doub = 5000;
    return o;
}

bool optionword(options* o, const char* word) {
    if (std::strcmp(word, "+gamma") == 0) {
        // Each gamma word moves brightness by 5, so "+gamma +gamma -gamma" leaves 5.
        o->brightness = std::int16_t(o->brightness + 5);
    } else if (std::strcmp(word, "-gamma") == 0) {
        o->brightness = std::int16_t(o->brightness - 5);
    } else if (std::strcmp(word, "+lefty") == 0) {
        o->lefty = 1;
    } else if (std::strcmp(word, "+debug") == 0) {
        o->fps = 1;
    } else {
        return false;
    }
    return true;
}

void readargs(options* o, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) optionword(o, argv[i]);
}

void startup() {
    isVGA();
    whichDOS();
    chkspd();
    chkmem();
    init_mouse();
    initsounds();
    dos::srand(unsigned(dos::time(nullptr)));
}
