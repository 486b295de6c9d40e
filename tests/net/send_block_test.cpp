// The program's own rule for its send block, seen apart from the driver's:
// the linker hands every call of ipxsendpacket to the test, which counts it
// and passes it on.
#include "net/reseau.h"
#include "station.h"

namespace {

int sends_to_driver = 0;

}  // namespace

// The linker's --wrap names, reserved or not.
extern "C" void __real__Z13ipxsendpacketP6IPXECB(IPXECB* ecb);  // NOLINT(bugprone-reserved-identifier)
extern "C" void __wrap__Z13ipxsendpacketP6IPXECB(IPXECB* ecb) {  // NOLINT(bugprone-reserved-identifier)
    ++sends_to_driver;
    __real__Z13ipxsendpacketP6IPXECB(ecb);
}

namespace {

using SendBlock = OnNetwork;

// While the driver holds the block the program neither writes into it nor
// hands it over; once the block is back the next record goes.
TEST_F(SendBlock, TheProgramLeavesABlockTheDriverHoldsAlone) {
    initipx();
    sends_to_driver = 0;
    splayer = named_player("ALICE", 0);
    sendjoueur();
    ASSERT_EQ(sends_to_driver, 1);
    ASSERT_EQ(secb.inuse, 0xFF);
    for (byte held : {byte(0xFF), byte(0xFE), byte(0x01)}) {
        SCOPED_TRACE(int(held));
        secb.inuse = held;
        secb.fragsize2 = 7;  // what the program would write again
        sheader.dest.socket = 0;
        sendjoueur();
        EXPECT_EQ(sends_to_driver, 1);
        EXPECT_EQ(secb.fragsize2, 7);
        EXPECT_EQ(sheader.dest.socket, 0);
    }
    secb.inuse = 0xFF;
    ipxrelenquishcontrol();
    ASSERT_EQ(secb.inuse, 0);
    sendjoueur();
    EXPECT_EQ(sends_to_driver, 2);
    EXPECT_EQ(secb.fragsize2, sizeof(joueur));
    EXPECT_EQ(net.traffic().size(), 2u);
}

}  // namespace
