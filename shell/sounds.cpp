/*
 * Keeps one sound set in memory: loadsounds releases the old set through ourexitproc, then fills
 * the first nbsound slots of sample by sound_key. A dspversion of 0 marks a card that did not
 * start, and reinitsounds and shutdownsounds then do nothing.
 */
#include "sounds.h"

#include "modexlib/modexlib.h"
#include "pc/dos.h"

SOUND* sample[8];
const char* sound_key[7] = {"MUSIQUE", "MONSTRE", "ARME1", "ARME2", "ARME3", "ARME4", "ARME5"};
int nbsound = 0;
const int numsounds[6] = {4, 4, 4, 6, 5, 1};

namespace {

// Set 8 (the high-score screen) plays only its "MUSIQUE".
constexpr int set8_sounds = 1;

// Set 4 gives numsounds[3] = 6; set 7, like any other number outside 1 to 6 and 8, gives 0.
int sounds_of_set(byte niveau) {
    if (niveau >= 1 && niveau <= 6) return numsounds[niveau - 1];
    return niveau == 8 ? set8_sounds : 0;
}

void show_card() {
    dos::printf("Sound Blaster card compatible found.\n");
    dos::printf("  BaseIO=%Xh     IRQ%u     DMA8=%u     DMA16=%u\n", unsigned(word(baseio)), unsigned(word(irq)),
                unsigned(word(dma)), unsigned(word(dma16)));
    dos::printf("  DSP version %.1u.%.2u:  ", unsigned(dspversion >> 8), unsigned(dspversion & 0xFF));
    dos::printf(sixteenbit ? "16-bit, " : "8-bit, ");
    dos::printf(autoinit ? "Auto-initialized\n" : "Single-cycle\n");
}

void start_card() {
    dos::printf("\xFE Initialising sounds - ");
    if (!detect_settings(&baseio, &irq, &dma, &dma16)) {
        // Kept: the original's message, spelling and double spaces included.
        dos::printf("ERROR:  Invalid or non-existant BLASTER environment variable!\n");
        dspversion = 0;
        return;
    }
    if (!init_sb(baseio, irq, dma, dma16)) {
        dos::printf("ERROR:  Error initializing sound card!\n");
        dspversion = 0;
        return;
    }
    show_card();
    init_mixing();
}

}  // namespace

void initsounds() {
    start_card();
    // Registered after the kit's own handler, so at exit the sounds are
    // released before the card shuts down.
    dos::atexit(ourexitproc);
}

void loadsounds(byte niveau) {
    char name[] = "..\\snd\\niveau0.snd";
    // Index 13 is the digit before ".snd", so niveau must be a single digit.
    name[13] = char('0' + niveau);
    // Must come before nbsound changes, since it frees by the old count: going from 6 sounds to 4
    // would otherwise leave two loaded.
    ourexitproc();
    nbsound = sounds_of_set(niveau);
    if (!open_sound_resource_file(name)) {
        // Back to text mode first, so the message can be read.
        exit_modex();
        dos::printf("ERROR:  Can't load sound resource file %s\n", name);
        dos::exit(1);
    }
    for (int i = 0; i < nbsound; ++i) load_sound(&sample[i], sound_key[i]);
    close_sound_resource_file();
}

void ourexitproc() {
    for (int i = 0; i < nbsound; ++i) {
        stop_sound(i);
        free_sound(&sample[i]);
    }
}

void reinitsounds() {
    if (!dspversion) return;
    shutdown_mixing();
    init_mixing();
}

void shutdownsounds() {
    if (!dspversion) return;
    // The reverse of start_card's order: mixing stops before the card it plays through.
    shutdown_mixing();
    shutdown_sb();
}
