#include "shell/screens.h"

#include <cstring>
#include <initializer_list>

#include "modexlib/modexlib.h"
#include "pc/dos.h"
#include "pc/prompt.h"
#include "pc/regs.h"
#include "shell/highscore.h"
#include "shell/sounds.h"

bool early_build = false;

namespace {

constexpr int escape = 27;
constexpr word line = 80;  // one scan line of display start

void picture(const char* name, word pg) {
    loadpcx(name);
    p13_2_modex(pg, 16000);
}

// Each sound of the screens plays on the voice of its slot's number.
void play(int slot, int loop) { start_sound(sample[slot], slot, loop); }

void menu_sounds() {
    play(4, 0);
    play(0, 1);
    play(1, 1);
}

void menu_picture() { picture("..\\pcx\\pres12.pcx", page[0]); }

// One step of a scroll: the display moves one line, shown for two retraces.
void show(word start) {
    setstart(start);
    waitretrace();
    waitretrace();
}

// A 5-second picture of the title sequence; true when a key cut it.
bool slow_picture(const char* name) {
    fade_in(name, page[0]);
    dos::delay(5000);
    return dos::kbhit();
}

void farewell() {
    dos::printf("Thx U 4 playing at Brumelt!\n");
    dos::printf("The options are :\n");
    dos::printf("  +gamma\n");
    dos::printf("  -gamma\n");
    dos::printf("  +debug\n");
    dos::printf("  +lefty\n");
}

}  // namespace

void intro() {
    pc::prompt(pc::any_key);
    init_modex();
    loadsounds(5);
    if (dos::kbhit()) return;
    play(1, 1);
    if (slow_picture("..\\pcx\\intro01.pcx")) return;
    fade_out();
    init_modex();
    fade_in("..\\pcx\\intro02.pcx", page[0]);
    play(3, 0);
    dos::delay(5000);
    if (dos::kbhit()) return;
    for (const char* name : {"..\\pcx\\pres01.pcx", "..\\pcx\\intro03.pcx"}) {
        fade_out();
        init_modex();
        if (slow_picture(name)) return;
    }
    fade_out();
    init_modex();
    char name[] = "..\\pcx\\pres02.pcx";
    for (char n = '2'; n <= '9'; ++n) {
        name[12] = n;
        picture(name, page[0]);
        play(2, 0);
        dos::delay(300);
        // Kept: the last quick picture is not cut; its key goes with the buffer
        if (n < '9' && dos::kbhit()) return;
    }
    clr_buf_kbd();
    init_modex();
}

void menu() {
    clr_buf_kbd();
    reinitsounds();
    picture("..\\pcx\\pres10.pcx", page[0]);
    play(4, 0);
    dos::delay(300);
    picture("..\\pcx\\pres11.pcx", page[0]);
    reinitsounds();
    menu_sounds();
    loadpcx("..\\pcx\\pres12.pcx");
    changecur(0, -15, -11);
    for (word pg : {page[0], page[1], page[3]}) p13_2_modex(pg, 16000);
    dos::delay(300);
    int key = 0;
    while (key != escape) {
        pc::prompt(0, "1ACH\x1b");  // again after each screen it opens
        // Polled without waiting. Kept: extended keys come as 0 and their
        // scan code, each matched on its own (48h, the up arrow, is "H").
        key = dos::kbhit() ? dos::getch() : 0;
        switch (key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key) {
        case '1': return;
        case 'A':
            clr_buf_kbd();
            aide();
            clr_buf_kbd();
            setstart(0);
            menu_picture();
            reinitsounds();
            menu_sounds();
            break;
        case 'C':
            ourexitproc();
            reinitsounds();
            credits();
            clr_buf_kbd();
            init_modex();
            menu_picture();
            loadsounds(5);
            reinitsounds();
            menu_sounds();
            break;
        case 'H':
            showhighscore();
            menu_picture();
            reinitsounds();
            // the earlier high-score screen leaves this set loaded
            if (!early_build) loadsounds(5);
            menu_sounds();
            break;
        default: break;
        }
    }
    exit_modex();
    shutdownsounds();
    if (!early_build) farewell();
    dos::exit(0);
}

void aide() {
    pc::prompt(pc::any_key);
    init_modex();
    picture("..\\pcx\\aide2.pcx", page[1]);
    picture("..\\pcx\\aide3.pcx", page[2]);
    picture("..\\pcx\\aide4.pcx", page[3]);
    fade_in("..\\pcx\\aide.pcx", page[0]);
    for (int k = 0; k < 3; ++k) {
        dos::getch();
        // the earlier build stops one line past the next page's start
        auto more = [&](word start) { return early_build ? start <= page[k + 1] : start < page[k + 1]; };
        for (word start = page[k]; more(start) && !dos::kbhit();) show(start += line);
        clr_buf_kbd();
    }
    dos::getch();
    fade_out();
    init_modex();
}

void credits() {
    pc::prompt(pc::any_key);
    clr_buf_kbd();
    init_modex();
    loadsounds(6);
    picture("..\\pcx\\credit02.pcx", page[1]);
    picture("..\\pcx\\credit03.pcx", page[2]);
    picture("..\\pcx\\credit04.pcx", page[3]);
    fade_in("..\\pcx\\credit01.pcx", page[0]);
    play(0, 1);
    while (!dos::kbhit()) {
        // Kept: down to one line past the fourth page's start, and back up
        // from that start, so its first line shows only on the way down
        for (word start = page[0]; start <= page[3] && !dos::kbhit();) show(start += line);
        for (word start = page[3]; start > page[0] && !dos::kbhit();) show(start -= line);
    }
}

void clr_buf_kbd() {
    // the BIOS data area's type-ahead buffer: head at 1Ah, tail at 1Ch
    dos::disable();
    std::memcpy(MK_FP(0x40, 0x1A), MK_FP(0x40, 0x1C), 2);
    dos::enable();
}
