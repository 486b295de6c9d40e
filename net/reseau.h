// The game side of the transport: the socket, the send block and
// the three receive slots, initipx, prepecb, sendjoueur and the polling rule.
#pragma once
#include <cstring>

#include "game/joueur.h"
#include "net/ipx.h"

// The records the driver reaches by far pointer lie in the program's data
// segment in conventional memory: they never move and are zero at start.
struct transport {
    IPXHEADER sheader;
    joueur splayer;
    IPXECB secb;
    IPXHEADER rheader[3];
    joueur rplayer[3];
    IPXECB recb[3];
    IPXADDRESS adresse;  // initipx's own, for Get Internetwork Address
};
constexpr word segment_donnees = 0x1000;

extern IPXHEADER& sheader;
extern joueur& splayer;
extern IPXECB& secb;
extern IPXHEADER (&rheader)[3];
extern joueur (&rplayer)[3];
extern IPXECB (&recb)[3];

void initipx();
void prepecb(std::int16_t i);
void sendjoueur();

// The polling rule, once a frame: the driver gets its time, then each slot
// k = 0, 1, 2 whose in-use byte is zero holds a record: 'prend' consumes it
// and the slot is posted again. A slot still the driver's is left alone.
template <class F>
void recoit(F&& prend) {
    ipxrelenquishcontrol();
    for (std::int16_t k = 0; k < 3; ++k) {
        if (recb[k].inuse != 0) continue;
        prend(static_cast<const joueur&>(rplayer[k]));
        prepecb(k);
    }
}

// The node of the station whose record a receive slot holds.
inline const byte* noeud_de(const joueur& r) { return rheader[&r - &rplayer[0]].source.nodeadd; }
// This station's node, as initipx read it.
const byte* noeud_station();

// A received name as the lobby and the list read it: a NUL-terminated
// string of at most 13 characters, even when the sender put no NUL in its
// 14 bytes.
inline void nom_recu(const joueur& r, char (&nom)[14]) {
    std::memcpy(nom, r.nom, 13);
    nom[13] = 0;
}
