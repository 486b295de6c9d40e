// The ipx module: the records the IPX driver interface fixes, and thin
// wrappers that put a function's number and operands into the registers
// the interface names and call the driver's far entry point.
#pragma once
#include <cstddef>

#include "pc/regs.h"
#include "pc/types.h"

#pragma pack(push, 1)
struct IPXADDRESS {
    byte netadd[4];   // 00000000h: this network
    byte nodeadd[6];  // FFFFFFFFFFFFh: every station
    word socket;      // network order: the first byte is the high one
};
struct IPXHEADER {
    word checksum;  // filled by the driver
    word length;    // high byte first; filled by the driver
    byte tc;        // filled by the driver
    byte type;      // never written by the program: 00h
    IPXADDRESS dest;
    IPXADDRESS source;  // filled by the driver
};
// A far pointer as it lies in memory: offset, then segment.
using farptr = dword;
struct IPXECB {
    farptr linkaddress;
    farptr esraddress;    // always null
    volatile byte inuse;  // the driver's while non-zero; it clears it itself
    byte cc;
    word socket;
    byte workspace[16];
    byte immedaddr[6];
    word fragcount;
    farptr fragaddr1;
    word fragsize1;
    farptr fragaddr2;
    word fragsize2;
};
#pragma pack(pop)
static_assert(sizeof(IPXADDRESS) == 12 && sizeof(IPXHEADER) == 30 && sizeof(IPXECB) == 48);
static_assert(offsetof(IPXHEADER, dest) == 6 && offsetof(IPXHEADER, source) == 18);
static_assert(offsetof(IPXECB, inuse) == 8 && offsetof(IPXECB, socket) == 10 && offsetof(IPXECB, immedaddr) == 28);
static_assert(offsetof(IPXECB, fragcount) == 34 && offsetof(IPXECB, fragaddr2) == 42);

// Segment in the high half, offset in the low half: 0 until a driver is found.
extern dword ipxentry;

farptr far_of(const void* p);  // p lies in conventional memory

dword ipxinit();
void ipxgetaddress(byte* buffer);  // 4-byte network, 6-byte node
word ipxgetmaxpacketsize();
byte ipxopensocket(byte longevity, word* socket);
byte ipxlistenforpacket(IPXECB* ecb);
void ipxsendpacket(IPXECB* ecb);
void ipxrelenquishcontrol();
