// The program's own rule for its send block, seen apart from the driver's:
// the linker hands every call of ipxsendpacket to the test, which counts it
// and passes it on.
#include "net/reseau.h"
#include "station.h"

namespace {

int envois_au_pilote = 0;

}  // namespace

// The linker's --wrap names, reserved or not.
extern "C" void __real__Z13ipxsendpacketP6IPXECB(IPXECB* ecb);  // NOLINT(bugprone-reserved-identifier)
extern "C" void __wrap__Z13ipxsendpacketP6IPXECB(IPXECB* ecb) {  // NOLINT(bugprone-reserved-identifier)
    ++envois_au_pilote;
    __real__Z13ipxsendpacketP6IPXECB(ecb);
}

namespace {

using BlocEnvoi = Reseau;

// While the driver holds the block the program neither writes into it nor
// hands it over; once the block is back the next record goes.
TEST_F(BlocEnvoi, TheProgramLeavesABlockTheDriverHoldsAlone) {
    initipx();
    envois_au_pilote = 0;
    splayer = joueur_nomme("ALICE", 0);
    sendjoueur();
    ASSERT_EQ(envois_au_pilote, 1);
    ASSERT_EQ(secb.inuse, 0xFF);
    for (byte tenu : {byte(0xFF), byte(0xFE), byte(0x01)}) {
        SCOPED_TRACE(int(tenu));
        secb.inuse = tenu;
        secb.fragsize2 = 7;  // what the program would write again
        sheader.dest.socket = 0;
        sendjoueur();
        EXPECT_EQ(envois_au_pilote, 1);
        EXPECT_EQ(secb.fragsize2, 7);
        EXPECT_EQ(sheader.dest.socket, 0);
    }
    secb.inuse = 0xFF;
    ipxrelenquishcontrol();
    ASSERT_EQ(secb.inuse, 0);
    sendjoueur();
    EXPECT_EQ(envois_au_pilote, 2);
    EXPECT_EQ(secb.fragsize2, sizeof(joueur));
    EXPECT_EQ(net.traffic().size(), 2u);
}

}  // namespace
