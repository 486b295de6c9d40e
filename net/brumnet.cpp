// BRUMNET: the entry of the network program.
#include "net/brumnet.h"

#include "game/assets.h"
#include "modexlib/modexlib.h"
#include "net/match.h"
#include "net/reseau.h"
#include "pc/dos.h"
#include "pc/prompt.h"
#include "shell/checks.h"

int brumnet_main(int, char**) {
    // this program's library: pictures by bare name in the working
    // directory, and a jour that takes the palette it keeps
    dossier_pcx = "";
    jour_reads_card = false;
    options o{};
    o.sens_x = 48;
    o.sens_y = 72;
    o.doub = 5000;
    dos::clrscr();
    dos::printf("BRUMNET - la chasse aux marmottes en r\x82seau\n\n");
    isVGA();
    whichDOS();
    chkspd();
    chkmem();
    init_mouse();
    initipx();
    pc::prompt(pc::any_key);
    dos::getch();
    dos::srand(unsigned(dos::time(nullptr)));
    nivipx(o);
    fade_out();
    exit_modex();
    dos::exit(0);
}
