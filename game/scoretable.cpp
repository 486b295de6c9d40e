#include "game/scoretable.h"

#include <cstdio>
#include <cstring>

#include "game/hud.h"
#include "modexlib/modexlib.h"
#include "pc/dos.h"
#include "pc/prompt.h"

namespace {

using namespace tablerows;

struct tableau {
    highscore h{};
    int editing = -1;            // the place whose name is being typed
    const char* message = "";    // under the table
};

// The picture, then every place that holds something, on the hidden page,
// which is then shown.
void drawtable(spritetyp* a, const tableau& t) {
    p13_2_modex(vpage, 16000);
    for (int i = 0; i < 10; ++i) {
        const entree_high_score& e = t.h.hs[i];
        const int y = first + i * pitch;
        if (i == t.editing) {
            char nom[sizeof e.nom + 1];
            std::snprintf(nom, sizeof nom, "%s<", e.nom);
            putstr(a, name_x, std::int16_t(y), nom);
        } else if (!e.nom[0] && !e.score) {
            continue;
        } else {
            putstr(a, name_x, std::int16_t(y), e.nom);
        }
        char points[8];
        std::snprintf(points, sizeof points, "%5u", unsigned(e.score));
        putstr(a, score_x, std::int16_t(y), points);
    }
    putstr(a, std::int16_t(160 - 3 * std::strlen(t.message)), message_y, t.message);
    switchp();
}

// Printable keys add a letter, Backspace takes one back, Enter or Escape
// ends the name; extended keys do nothing.
void entername(spritetyp* a, tableau& t) {
    char* nom = t.h.hs[t.editing].nom;
    for (;;) {
        drawtable(a, t);
        const int c = dos::getch();
        const std::size_t n = std::strlen(nom);
        if (c == 0) {
            dos::getch();
        } else if (c == '\r' || c == 27) {
            return;
        } else if (c == '\b') {
            if (n) nom[n - 1] = 0;
        } else if (c >= 32 && c < 127 && n < longueur_nom) {
            nom[n] = char(c);
            nom[n + 1] = 0;
        }
    }
}

}  // namespace

bool own_scores() {
    const char* on = dos::getenv("BRUMELT_SCORES");
    return on && std::strcmp(on, "ON") == 0;
}

int scoreplace(const highscore& h, word score) {
    for (int i = 0; i < 10; ++i)
        if (score > h.hs[i].score) return i;
    return -1;
}

void showscoretable(word score) {
    tableau t;
    // no file yet, or one cut short: an empty table
    if (!loadhighscore(&t.h)) t.h = highscore{};
    for (entree_high_score& e : t.h.hs) e.nom[sizeof e.nom - 1] = 0;
    spritetyp alpha[nb_glyphes];
    loadalpha(alpha);
    openhighscore("..\\pcx\\highscr2.pcx");
    const int place = scoreplace(t.h, score);
    if (place >= 0) {
        shifthighscore(&t.h, byte(place));
        t.h.hs[place] = entree_high_score{};
        t.h.hs[place].score = score;
        t.editing = place;
        t.message = "VOTRE NOM ?";
        pc::prompt(pc::a_line, "\x1b");
        entername(alpha, t);
        t.editing = -1;
        t.message = savehighscore(&t.h) ? "" : "TABLE NON ENREGISTREE";
    }
    drawtable(alpha, t);
    pc::prompt(pc::any_key);
    dos::getch();
    closehighscore();
    for (spritetyp& g : alpha) freesprite(&g);
}
