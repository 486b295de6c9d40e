// The lobby: the name, the animal, and the search for the other players.
#include <cstring>

#include "game/hud.h"
#include "net/lobby.h"
#include "net/match.h"
#include "net/reseau.h"
#include "pc/dos.h"
#include "pc/prompt.h"

std::int16_t nbplayer = 1;
char tabnom[4][14];

namespace {

// The lobby's pictures, released when it ends (and whatever ends it).
struct images {
    spritetyp monstre[4]{};
    spritetyp logo{};
    spritetyp alpha[nb_glyphes]{};
    void libere() {
        for (spritetyp& s : monstre) freesprite(&s), s.adr = nullptr;
        for (spritetyp& s : alpha) freesprite(&s), s.adr = nullptr;
        freesprite(&logo), logo.adr = nullptr;
    }
    ~images() { libere(); }
};

struct coupe {
    word ofs;
    std::int16_t dtx, dty;
};
// The four animals along the top of sprite13.pcx, by typspr.
constexpr coupe animaux[4] = {{83, 57, 63}, {0, 44, 58}, {147, 46, 60}, {51, 27, 65}};

// A string drawn into page 3, the lobby's background.
void sur_fond(spritetyp* alpha, std::int16_t x, std::int16_t y, const char* s) {
    const word garde = vpage;
    vpage = page[3];
    putstr(alpha, x, y, s);
    vpage = garde;
}

void dessine_animal(word pg, const spritetyp& m) {
    putsprite(pg, std::int16_t(260 - m.dtx / 2), std::int16_t(99 - m.dty), m);
}

// Two stations that took their number in the same second hold the same
// one: the one with the larger node takes the smallest number no other
// known player holds, before the match opens ('numeros': the numbers the
// others of tabnom hold, by their place there).
void departage(const joueur& r, const byte (&numeros)[4]) {
    if (r.num_joueur != splayer.num_joueur || std::memcmp(noeud_de(r), noeud_station(), 6) >= 0) return;
    byte libre = 0;
    for (bool pris = true; pris && libre < 4;) {
        pris = false;
        for (int i = 1; i < nbplayer && i < 4; ++i) pris = pris || numeros[i] == libre;
        if (pris) ++libre;
    }
    splayer.num_joueur = libre;
}

// The last message of the lobby, on the page shown.
void message(spritetyp* alpha, const char* texte) {
    copyscreen(page[3], vpage);
    putstr(alpha, 12, 186, texte);
    switchp();
}

}  // namespace

void getstr(spritetyp* alpha, std::int16_t x, std::int16_t y, char* s) {
    int i = 0;
    int c;
    do {
        waitretrace();
        c = dos::getch();
        if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
        if (c == 8 && i > 0) {
            copyscreen(page[3], page[0]);
            --i;
            s[i] = 0;
            putstr(alpha, x, y, s);
        } else if (c == 13 || c == 8) {
            // Enter ends the entry; Backspace on an empty name does nothing
        } else if (i < 13) {
            s[i++] = char(c);
            s[i] = 0;
            putstr(alpha, x, y, s);
        }
    } while (c != 13);
}

void initnivipx(byte n) {
    static images im;  // module-level, as the program's were: an exit leaves them reachable
    im.libere();
    std::int16_t sinus[128];
    byte ok = 0, id = 0;
    byte numeros[4] = {};
    word count = 0;

    for (std::int16_t k = 0; k < 3; ++k) prepecb(k);
    for (char* nom : tabnom) nom[0] = 0;

    init_modex();
    loadpcx("logo.pcx");
    getsprite(0, 114, 40, &im.logo);
    sinus_gen(sinus, 128, 100, 0);
    loadalpha(im.alpha);
    fade_in("reseau01.pcx", page[0]);
    p13_2_modex(page[3], 16000);
    loadpcx("sprite13.pcx");
    for (int a = 0; a < 4; ++a) getsprite(animaux[a].ofs, animaux[a].dtx, animaux[a].dty, &im.monstre[a]);
    initjoueur(&splayer);

    // the name; the key that ends the wait is its first character
    putstr(im.alpha, 80, 186, "VEUILLEZ ENTRER VOTRE NOM ");
    pc::prompt(pc::a_line);
    while (!dos::kbhit()) {}
    copyscreen(page[3], page[0]);
    getstr(im.alpha, 15, 186, splayer.nom);
    copyscreen(page[3], page[0]);
    sur_fond(im.alpha, 22, 62, splayer.nom);
    vpage = page[0];
    std::memcpy(tabnom[0], splayer.nom, sizeof tabnom[0]);

    // the animal: Space turns to the next one, Enter or Esc takes it
    int c = 0;
    pc::prompt(0, " \r\x1b");
    do {
        copyscreen(page[3], vpage);
        putstr(im.alpha, 65, 186, "VEUILLEZ CHOISIR VOTRE ANIMAL");
        dessine_animal(vpage, im.monstre[splayer.typspr]);
        if (dos::kbhit()) {
            c = dos::getch();
            if (c == ' ') splayer.typspr = byte(splayer.typspr == 3 ? 0 : splayer.typspr + 1);
        }
        dos::delay(5);
        switchp();
        waitretrace();
    } while (c != 13 && c != 27);
    dessine_animal(page[3], im.monstre[splayer.typspr]);

    // the search
    const long start = dos::time(nullptr);
    long end = start;
    pc::prompt(pc::any_key);  // a key ends the search
    while (!dos::kbhit() && !ok) {
        copyscreen(page[3], vpage);
        const std::int16_t s = sinus[count % 128];
        ++count;
        putspritescl(vpage, 115, std::int16_t(115 - (s * 40) / 200), s, im.logo);
        putstr(im.alpha, 70, 186, "RECHERCHE LES AUTRES JOUEURS");
        rotpal(32, 47);
        recoit([&](const joueur& r) {
            // a record no player sends (slot, animal or hole outside their
            // tables) names nobody
            if (!record_valide(r)) return;
            char nom[14];
            nom_recu(r, nom);
            word newnom = 0;
            for (const char* connu : tabnom) newnom += std::strcmp(nom, connu) != 0;
            if (newnom == 4) {
                // tabnom holds four names: a fifth still makes nbplayer 5,
                // which refuses the game; the count goes no further
                if (nbplayer < 4) {
                    sur_fond(im.alpha, 22, std::int16_t(62 + 15 * nbplayer), nom);
                    std::memcpy(tabnom[nbplayer], nom, sizeof nom);
                }
                if (nbplayer < 5) ++nbplayer;
            }
            for (int i = 1; i < 4; ++i)
                if (std::strcmp(nom, tabnom[i]) == 0) numeros[i] = r.num_joueur;
            if (id) departage(r, numeros);
        });
        end = dos::time(nullptr);
        if (end != start) {
            if (!id) {
                splayer.num_joueur = byte(nbplayer - 1);
                splayer.present = 1;
                id = 1;
            }
            if (nbplayer >= n) ok = 1;
            sendjoueur();
        }
        switchp();
        waitretrace();
    }

    if (dos::kbhit()) {
        message(im.alpha, "RECHERCHE INTERROMPUE ? => APPUYEZ SUR UNE TOUCHE");
        while (dos::kbhit()) dos::getch();
        dos::getch();
        exit_modex();
        dos::exit(1);
    }
    if (nbplayer < 5) {
        message(im.alpha, "PARTIE OUVERTE");
        dos::delay(500);
        fade_out();
        im.libere();
        return;
    }
    message(im.alpha, "TROP DE JOUEUR DANS CETTE PARTIE");
    dos::delay(500);
    fade_out();
    exit_modex();
    dos::exit(1);
}
