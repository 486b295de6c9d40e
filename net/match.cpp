// The match: every player is an animal in one of seven holes; a key ducks
// it and brings it up again at a free hole; the others shoot at it with the
// mouse.
#include <cstdio>
#include <cstring>

#include "game/assets.h"
#include "game/hud.h"
#include "net/lobby.h"
#include "net/match.h"
#include "net/reseau.h"
#include "pc/dos.h"
#include "pc/prompt.h"

namespace {

struct trou {
    std::int16_t x, y;  // centre of an animal in the hole, row of its edge
};
constexpr trou pos[7] = {{250, 73}, {278, 152}, {180, 133}, {110, 81}, {17, 180}, {302, 24}, {150, 133}};

// The match's pictures, released when it ends (and whatever ends it).
struct images {
    spritetyp monstre[4]{};
    spritetyp decor[6]{};
    spritetyp cache{};
    spritetyp alpha[nb_glyphes]{};
    ~images() {
        for (spritetyp& s : monstre) freesprite(&s);
        for (spritetyp& s : decor) freesprite(&s);
        for (spritetyp& s : alpha) freesprite(&s);
        freesprite(&cache);
    }
};

// The raise of a remote animal and the local scroll, in floating point as
// the hit band is compared.
double haut(const joueur& r, std::int16_t sy) { return pos[r.position].y + r.sy / 1.5 + 2 * sy; }

}  // namespace

bool record_valide(const joueur& r) { return r.num_joueur < 4 && r.typspr < 4 && r.position < 7; }

void nivipx(options o) {
    images im;
    joueur j[4]{};
    std::int16_t sy = 1, vy = 1;
    byte planque = 0, trouve = 0, echap = 0, num_joueur = 0;
    char sc[17];
    // Damage received from each slot's records, taken once per record (the
    // original took a hit again in every frame while its record was the
    // newest of its sender).
    int coups[4] = {};

    for (joueur& p : j) initjoueur(&p);
    initnivipx(2);
    num_joueur = splayer.num_joueur;
    splayer.position = num_joueur;

    fade_out();
    init_modex();
    setoptions(&o);
    loadcur("mouse01", 2);
    changecur(0, -15, -11);
    loadalpha(im.alpha);
    init_modex();
    msbornes(0, 0, 639, 399);
    initjoueur(&j[num_joueur]);
    loadpcx("ecran11.pcx");
    p13_2_modex(page[2], 16000);
    loadpcx("ecran12.pcx");
    p13_2_modex(page[3], 16000);
    loadmon(im.monstre, im.decor, nullptr, &im.cache, nullptr, 99);

    pc::prompt(pc::any_key, "\x1b");  // a key ducks or rises, Esc leaves
    while (echap != 27) {
        copyscreen(word(page[3] - 160 * sy), vpage);
        for (int i = 0; i < 4; ++i) {
            if (!j[i].present || j[i].num_joueur == num_joueur) continue;
            const spritetyp& m = im.monstre[j[i].typspr];
            putspriteclp(vpage, std::int16_t(pos[j[i].position].x - m.dtx / 2), std::int16_t(int(haut(j[i], sy))), m);
        }
        for (const spritetyp& d : im.decor) putspriteclp(vpage, d.px, std::int16_t(d.py + 2 * sy), d);
        if (sy != 0) putspriteclp(vpage, 0, std::int16_t(200 - 4 * sy), im.cache);
        if (sy == 30 || sy == 0) vy = 0;

        if (dos::kbhit()) {
            if (sy == 30) {
                vy = -2;
                j[num_joueur].position = 0xFF;
                do {
                    planque = byte(std::int32_t(dos::rand()) * 7 / 32768);
                    trouve = 1;
                    for (const joueur& p : j)
                        if (p.present && p.position == planque) trouve = 0;
                } while (!trouve);
                j[num_joueur].position = planque;
                splayer.position = planque;
            }
            if (sy == 0) vy = 2;
            echap = byte(dos::getch());
        }

        sy = std::int16_t(sy + vy);
        splayer.sy = std::int16_t(sy - 30);
        splayer.present = echap != 27;
        sendjoueur();

        recoit([&](const joueur& r) {
            if (!record_valide(r)) return;
            joueur& p = j[r.num_joueur];
            p = r;
            p.nom[13] = 0;
            if (r.present && r.perso == num_joueur) coups[r.num_joueur] += r.pts;
        });

        for (int i = 0; i < 4; ++i) {
            const int recu = coups[i];
            coups[i] = 0;
            if (!j[i].present) continue;
            putstr(im.alpha, 0, std::int16_t(8 * i), j[i].nom);
            std::snprintf(sc, sizeof sc, "%u", unsigned(j[i].score));
            putstr(im.alpha, 100, std::int16_t(8 * i), sc);
            splayer.vie = std::int16_t(splayer.vie - recu);
            if (splayer.vie <= 0) splayer.vie = 100;
        }
        putstr(im.alpha, 250, 0, "VIE : ");
        std::snprintf(sc, sizeof sc, "%d", int(splayer.vie));
        putstr(im.alpha, 300, 0, sc);

        splayer.bout = remouse(&splayer.x, &splayer.y, splayer.arme[0]);
        splayer.perso = 0xFF;
        splayer.pts = 0;
        if (splayer.bout == o.bout[0]) {
            for (int i = 0; i < 4; ++i) {
                if (!j[i].present || i == num_joueur) continue;
                const trou h = pos[j[i].position];
                const std::int16_t w = std::int16_t(im.monstre[j[i].typspr].dtx / 2);
                if (word(h.x - w) <= splayer.x && splayer.x <= word(h.x + w) && splayer.y > haut(j[i], sy) &&
                    splayer.y < h.y) {
                    splayer.perso = byte(i);
                    splayer.pts = 10;
                    if (j[i].vie <= 10) ++splayer.score;
                }
            }
        }
        switchp();
        waitretrace();
    }
}
