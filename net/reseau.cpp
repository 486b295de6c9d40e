#include "net/reseau.h"

#include "pc/dos.h"

namespace {

// 1234h: its two bytes 34h 12h go on the wire unchanged. Kept to this file:
// a global of that name would stand in for the C library's socket().
word socket = 0x1234;
transport& t = *reinterpret_cast<transport*>(MK_FP(segment_donnees, 0));
}  // namespace

IPXHEADER& sheader = t.sheader;
joueur& splayer = t.splayer;
IPXECB& secb = t.secb;
IPXHEADER (&rheader)[3] = t.rheader;
joueur (&rplayer)[3] = t.rplayer;
IPXECB (&recb)[3] = t.recb;

void initipx() {
    if (ipxinit() == 0) {
        dos::printf("\xFE IPX not installed\n");
        dos::exit(1);
    }
    dos::printf("\xFE IPX installed ");
    switch (ipxopensocket(0x00, &socket)) {
    case 0x00: dos::printf("- Socket %04Xh opened\n", unsigned(socket)); break;
    case 0xFE: dos::printf("- Socket Table Full\n"); dos::exit(1);
    case 0xFF: dos::printf("- Socket Already Open\n"); dos::exit(1);
    default: break;
    }
    IPXADDRESS& a = t.adresse;
    ipxgetaddress(a.netadd);
    dos::printf("  IPX Address : %02X:%02X:%02X:%02X %02X:%02X:%02X:%02X:%02X:%02X\n", a.netadd[0], a.netadd[1],
                a.netadd[2], a.netadd[3], a.nodeadd[0], a.nodeadd[1], a.nodeadd[2], a.nodeadd[3], a.nodeadd[4],
                a.nodeadd[5]);
    dos::printf("  IPX Entry : %08X - Max packet size : %u bytes.\n", unsigned(ipxentry),
                unsigned(ipxgetmaxpacketsize()));
}

const byte* noeud_station() { return t.adresse.nodeadd; }

void prepecb(std::int16_t i) {
    IPXECB& e = recb[i];
    e.socket = socket;
    e.esraddress = 0;
    e.fragcount = 2;
    e.fragaddr1 = far_of(&rheader[i]);
    e.fragsize1 = sizeof(IPXHEADER);
    e.fragaddr2 = far_of(&rplayer[i]);
    e.fragsize2 = sizeof(joueur);
    ipxlistenforpacket(&e);
}

void sendjoueur() {
    // While the driver still holds the block from
    // the last send, this frame's record is skipped (the next one repeats
    // the whole state; the driver completes a send by the next wait, so a
    // program that sends once a frame never meets it).
    if (secb.inuse != 0) return;
    std::memset(sheader.dest.netadd, 0x00, 4);
    std::memset(sheader.dest.nodeadd, 0xFF, 6);
    std::memset(secb.immedaddr, 0xFF, 6);
    sheader.dest.socket = socket;
    secb.socket = socket;
    secb.esraddress = 0;
    secb.fragcount = 2;
    secb.fragaddr1 = far_of(&sheader);
    secb.fragsize1 = sizeof(IPXHEADER);
    secb.fragaddr2 = far_of(&splayer);
    secb.fragsize2 = sizeof(joueur);
    ipxsendpacket(&secb);
}
