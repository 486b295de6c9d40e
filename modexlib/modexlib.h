// MODEXLIB: the graphics and input library. The unchained 256-colour mode
// with four pages, the palette and its effects, the PCX loader, sprites,
// the mouse cursor and keyboard, and the screen effects.
#pragma once
#include <cstdint>

#include "pc/types.h"

// ---- display modes, pages and blits ----
extern word page[4];         // 0, 16000, 32000, 48000
extern word vpage;           // the page drawing goes to
extern byte vscreen[64000];  // the picture buffer: pixel (x, y) is byte 320*y + x

void init_modex();
void exit_modex();
void setstart(word t);
void waitretrace();
void switchp();
std::int16_t vp();
void p13_2_modex(word start, word pic_size);
void copyscreen(word src, word des);
void copy_block(word source, word destination, word largeur, word hauteur);
void putpixel(word pg_ofs, word x, word y, word col);
void putpixelOR(word x, word y, word col);
void rectangle(word x1, word y1, word x2, word y2, word col);
void bar(word x1, word y1, word x2, word y2, word col);
void init640400();
void Double();
void screen_off();
void screen_on();
void clrX(word page);
void CRTC_unprotect();
void CRTC_protect();

// ---- palette and light effects ----
extern byte palette[768];
extern byte palsav[768];

void setpal(const byte* pal);
void getpal(byte* pal);
void rotpal(int start, int end);
void fade_out();
void fade_in(const char* s, word adr);
void pal128();
void jour();
// Kept: the network program's copy of the library stepped palette without
// reading the card first; its entry clears this before anything runs.
extern bool jour_reads_card;
int eclaire(std::int16_t* count);
int eteint(std::int16_t* count);
void savpal();

// ---- PCX loader ----
#pragma pack(push, 1)
struct headerpcx {
    byte signature, version, cmp, nbbit;
    word x, y, xa, ya, larg, haut;
    byte pal16[48];
    byte reserved, nbplan;
    word nbbyte, typepal;
    byte buf[58];
};
#pragma pack(pop)
static_assert(sizeof(headerpcx) == 128);

void loadpcx(const char* s);

// ---- sprites ----
struct spritetyp {
    byte* adr;
    std::int16_t dtx, dty;  // size
    std::int16_t px, py;    // position, the caller's
    std::int16_t vx, vy;    // speed (a bonus's state and value), the caller's
};

void getsprite(word ofs, std::int16_t dtx, std::int16_t dty, spritetyp* dsprite);
void freesprite(spritetyp* s);
void putsprite(word pg_ofs, std::int16_t x, std::int16_t y, spritetyp ssprite);
void putspriteclp(word pg_ofs, std::int16_t x, std::int16_t y, spritetyp ssprite);
void putspritescl(word pg_ofs, std::int16_t x, std::int16_t y, std::int16_t scale_y, spritetyp ssprite);

// ---- mouse, cursor and keyboard ----
struct curseur {
    byte typcur;
    std::int16_t decx, decy;
};
extern curseur mscur;
extern spritetyp mouscur[10];
extern word last;

word init_mouse();
void setmickey(word x, word y, word seuil);
void msbornes(word x1, word y1, word x2, word y2);
void loadcur(const char* nomfic, int nbcur);
void changecur(byte n, std::int16_t decx, std::int16_t decy);
word remouse(word* x, word* y, word m);
void keyb_off();
void keyb_on();

// ---- screen effects ----
struct point {
    std::int16_t x, y;
    byte p;
};
extern point flocon[1000];

void init_flocons();
void moveflocons(std::int16_t n);
void sinus_gen(std::int16_t* sinus, std::int16_t periode, std::int16_t amplitude, std::int16_t offset);
void make_wob(word wob_pos, word wob_hauteur, word wob_offset);
