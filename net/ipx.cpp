/*
 * Every wrapper but ipxinit calls through the entry address that ipxinit stores, so it must find a
 * driver first; results come back in the same register block that carried the operands.
 */
#include "net/ipx.h"

dword ipxentry = 0;

// Segment 1234h with offset 0010h gives 12340010h, which little-endian memory holds offset first.
farptr far_of(const void* p) { return dword(FP_SEG(p)) << 16 | FP_OFF(p); }

namespace {

// BX holds the function; the far call goes through ipxentry.
void appel(word fonction, REGS& r, SREGS& s) {
    r.x.bx = fonction;
    farcall(word(ipxentry >> 16), word(ipxentry), &r, &s);
}

void es_si(const void* p, REGS& r, SREGS& s) {
    s.es = FP_SEG(p);
    r.x.si = FP_OFF(p);
}

}  // namespace

dword ipxinit() {
    REGS r{};
    SREGS s{};
    r.x.ax = 0x7A00;
    int86x(0x2F, &r, &r, &s);
    // Without the FFh answer ipxentry keeps its value, 0 on a first call.
    if (r.h.al == 0xFF) ipxentry = dword(s.es) << 16 | r.x.di;
    return ipxentry;
}

void ipxgetaddress(byte* buffer) {
    REGS r{};
    SREGS s{};
    es_si(buffer, r, s);
    appel(0x09, r, s);
}

word ipxgetmaxpacketsize() {
    REGS r{};
    SREGS s{};
    appel(0x1A, r, s);
    return r.x.ax;
}

// *socket is overwritten from DX even when AL returns an error.
byte ipxopensocket(byte longevity, word* socket) {
    REGS r{};
    SREGS s{};
    r.h.al = longevity;
    r.x.dx = *socket;
    appel(0x00, r, s);
    *socket = r.x.dx;
    return r.h.al;
}

// The block must outlive this call: the driver owns it until inuse clears.
byte ipxlistenforpacket(IPXECB* ecb) {
    REGS r{};
    SREGS s{};
    es_si(ecb, r, s);
    appel(0x04, r, s);
    return r.h.al;
}

void ipxsendpacket(IPXECB* ecb) {
    REGS r{};
    SREGS s{};
    es_si(ecb, r, s);
    appel(0x03, r, s);
}

void ipxrelenquishcontrol() {
    REGS r{};
    SREGS s{};
    appel(0x0A, r, s);
}
