#include "game/brumelt.h"

#include "game/niveau.h"
#include "game/scoretable.h"
#include "modexlib/modexlib.h"
#include "pc/dos.h"
#include "shell/highscore.h"
#include "shell/screens.h"
#include "shell/sounds.h"
#include "shell/startup.h"

namespace {

// Ends only from the menu's Escape or a fatal error.
[[noreturn]] void brumelt(bool early, int argc, char** argv) {
    early_build = early;
    options o = defaultoptions();
    word score = 0;
    if (!early) readargs(&o, argc, argv);
    // ours, not the original's: the player's own table on the high-score screen
    tablescreen = !early && own_scores() ? showscoretable : nullptr;
    dos::clrscr();
    dos::printf("BRUMELT - the marmot shooting gallery, by the Brumelt team\n\n");
    startup();
    for (;;) {
        intro();
        menu();
        // a level's result is never tested: one left early leads on too
        reinitsounds();
        init_modex();
        score = niv1(o);
        reinitsounds();
        init_modex();
        score = niv2(o, score);
        reinitsounds();
        init_modex();
        score = niv3(o, score);
        reinitsounds();
        init_modex();
        score = niv4(o, score);
        reinitsounds();
        if (tablescreen)
            tablescreen(score);
        else
            showhighscore();
        credits();
        fade_out();
    }
}

}  // namespace

int brumelt_main(int argc, char** argv) { brumelt(false, argc, argv); }

int brumelt_early_main(int argc, char** argv) { brumelt(true, argc, argv); }
