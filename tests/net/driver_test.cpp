// The transport: the start-up report, the packet on the wire, the receive
// slots as the driver fills them, and what the driver refuses to deliver.
#include "net/reseau.h"
#include "pc/ports.h"
#include "station.h"

namespace {

using Transport = OnNetwork;

TEST_F(Transport, TheReportAndThePacketOnTheWire) {
    initipx();
    const std::string log = pc::console_log();
    EXPECT_NE(log.find("\xFE IPX installed - Socket 1234h opened\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  IPX Address : 00:00:00:00 02:00:00:00:00:01\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  IPX Entry : 0D120020 - Max packet size : 576 bytes.\n"), std::string::npos) << log;

    splayer = named_player("ALICE", 2, 3, 5);
    splayer.vie = -7;
    sendjoueur();
    ASSERT_EQ(net.traffic().size(), 1u);
    const pc::datagram& p = net.traffic()[0];
    ASSERT_EQ(p.size(), 82u);
    EXPECT_EQ(p[2] << 8 | p[3], 82);  // length, high byte first
    EXPECT_EQ(p[5], 0x00);            // packet type
    for (int i = 6; i < 10; ++i) EXPECT_EQ(p[i], 0x00) << i;
    for (int i = 10; i < 16; ++i) EXPECT_EQ(p[i], 0xFF) << i;
    EXPECT_EQ(p[16], 0x34);
    EXPECT_EQ(p[17], 0x12);
    EXPECT_EQ(p[28], 0x34);
    EXPECT_EQ(p[29], 0x12);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p[22 + i], local_node[i]) << i;  // the source, filled by the driver
    EXPECT_EQ(std::memcmp(p.data() + 30, &splayer, 52), 0);
    // the driver wrote what it filled into the program's header too
    EXPECT_EQ(sheader.length, 0x5200);
    EXPECT_EQ(sheader.source.socket, 0x1234);
    EXPECT_EQ(sheader.type, 0);
}

struct Echec {
    const char* nom;
    bool installe, pris;
    const char* message;
};

TEST_F(Transport, WithoutADriverOrWithTheSocketTakenTheProgramEndsWithStatus1) {
    const Echec cas[] = {
        {"no driver", false, false, "\xFE IPX not installed\n"},
        {"socket held by another program", true, true, "\xFE IPX installed - Socket Already Open\n"},
    };
    for (const Echec& c : cas) {
        SCOPED_TRACE(c.nom);
        pc::reset();
        ipxentry = 0;
        auto link = net.station({0x02, 0, 0, 0, 0, 0x77});
        if (c.pris) {
            ASSERT_TRUE(link->claim(0x1234));  // the socket's two bytes 34h 12h
        }
        if (c.installe) pc::ipx_install(link);
        type_keys(" ");
        EXPECT_EQ(run_program(), 1);
        const std::string log = pc::console_log();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        EXPECT_EQ(log.find("VEUILLEZ"), std::string::npos);
        EXPECT_TRUE(net.traffic().empty());
    }
}

TEST_F(Transport, ASlotIsTheDriversUntilInterruptTime) {
    initipx();
    prepecb(0);
    EXPECT_NE(recb[0].inuse, 0);
    auto& b = add_peer(named_player("BOB", 1));
    const pc::datagram d = packet_of(b.rec, b.node);
    b.link->send(d.data(), d.size());
    EXPECT_NE(recb[0].inuse, 0);  // nothing arrives between two instructions
    ipxrelenquishcontrol();
    EXPECT_EQ(recb[0].inuse, 0);
    EXPECT_STREQ(rplayer[0].nom, "BOB");
    EXPECT_EQ(recb[0].cc, 0);
    EXPECT_EQ(rheader[0].length, 0x5200);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(recb[0].immedaddr[i], b.node[i]);
}

// Ten packets between two polls: three are taken, the sender's newest of
// the others wait for the next polls, and no slot gives its record twice.
TEST_F(Transport, AtMostThreeRecordsAFrameAndNoneTwice) {
    initipx();
    for (std::int16_t k = 0; k < 3; ++k) prepecb(k);
    auto& b = add_peer(named_player("B", 1));
    for (int i = 0; i < 10; ++i) {
        joueur r = b.rec;
        r.score = word(i);
        const pc::datagram d = packet_of(r, b.node);
        b.link->send(d.data(), d.size());
    }
    std::vector<int> pris;
    recoit([&](const joueur& r) { pris.push_back(r.score); });
    EXPECT_EQ(pris, (std::vector<int>{2, 3, 4})) << "the oldest two of ten dropped: a sender keeps its newest eight";
    for (const std::vector<int>& suite : {std::vector<int>{5, 6, 7}, {8, 9}}) {
        pris.clear();
        recoit([&](const joueur& r) { pris.push_back(r.score); });
        EXPECT_EQ(pris, suite);
    }
    pris.clear();
    recoit([&](const joueur& r) { pris.push_back(r.score); });
    EXPECT_TRUE(pris.empty());
}

// The station hears its own broadcast, after what came from the others.
TEST_F(Transport, OwnBroadcastsComeBackInASlotNobodyElseNeeded) {
    initipx();
    for (std::int16_t k = 0; k < 3; ++k) prepecb(k);
    splayer = named_player("MOI", 0);
    sendjoueur();
    std::vector<std::string> pris;
    recoit([&](const joueur& r) { pris.push_back(r.nom); });
    EXPECT_EQ(pris, std::vector<std::string>{"MOI"});

    auto& b = add_peer(named_player("B", 1));
    sendjoueur();
    for (int i = 0; i < 3; ++i) {
        const pc::datagram d = packet_of(b.rec, b.node);
        b.link->send(d.data(), d.size());
    }
    pris.clear();
    recoit([&](const joueur& r) { pris.push_back(r.nom); });
    EXPECT_EQ(pris, (std::vector<std::string>{"B", "B", "B"}));
}

// What waits is handed out one of each sender in turn, the one that sent
// least first: a station at full speed does not take every slot.
TEST_F(Transport, AStationAtFullSpeedDoesNotTakeEverySlot) {
    initipx();
    for (std::int16_t k = 0; k < 3; ++k) prepecb(k);
    auto& f = add_peer(named_player("FLOT", 2));
    auto& b = add_peer(named_player("B", 1));
    for (int i = 0; i < 50; ++i) {
        const pc::datagram d = packet_of(f.rec, f.node);
        f.link->send(d.data(), d.size());
    }
    const pc::datagram d = packet_of(b.rec, b.node);
    b.link->send(d.data(), d.size());
    std::vector<std::string> pris;
    recoit([&](const joueur& r) { pris.push_back(r.nom); });
    EXPECT_EQ(pris, (std::vector<std::string>{"B", "FLOT", "FLOT"}));
}

TEST_F(Transport, TheSendBlockIsNotHandedOverWhileTheDriverHoldsIt) {
    initipx();
    sendjoueur();
    EXPECT_NE(secb.inuse, 0);
    sendjoueur();  // the same frame: skipped
    EXPECT_EQ(net.traffic().size(), 1u);
    ipxrelenquishcontrol();
    EXPECT_EQ(secb.inuse, 0);
    sendjoueur();
    EXPECT_EQ(net.traffic().size(), 2u);
}

// Only exact game packets for the open socket, to every station or to this
// one, from another node, reach a slot.
TEST_F(Transport, TheDriverDropsWhatIsNotAGamePacketForUs) {
    initipx();
    auto& b = add_peer(named_player("B", 1));
    const pc::datagram bon = packet_of(b.rec, b.node);
    struct Cas {
        const char* nom;
        std::function<void(pc::datagram&)> change;
        bool arrive;
    };
    const Cas cas[] = {
        {"a game packet", [](pc::datagram&) {}, true},
        {"addressed to this node",
         [](pc::datagram& d) { std::copy(local_node.begin(), local_node.end(), d.begin() + 10); }, true},
        {"one byte short", [](pc::datagram& d) { d.pop_back(); }, false},
        {"one byte long", [](pc::datagram& d) { d.push_back(0); }, false},
        {"empty", [](pc::datagram& d) { d.clear(); }, false},
        {"length field wrong", [](pc::datagram& d) { d[3] = 81; }, false},
        {"another socket", [](pc::datagram& d) { d[17] = 0x13; }, false},
        {"another network", [](pc::datagram& d) { d[9] = 1; }, false},
        {"addressed to another node", [](pc::datagram& d) { d[15] = 0x42; }, false},
        {"claiming this station's node",
         [](pc::datagram& d) { std::copy(local_node.begin(), local_node.end(), d.begin() + 22); }, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        prepecb(0);
        pc::datagram d = bon;
        c.change(d);
        b.link->send(d.data(), d.size());
        ipxrelenquishcontrol();
        EXPECT_EQ(recb[0].inuse == 0, c.arrive);
    }
}

// A busy poll of the beam is a wait too: a packet sent between two polls
// is in its slot after the second, inside a frame as at the poll that
// reaches the next retrace.
TEST_F(Transport, APacketArrivesAtTheNextPollOfTheBeam) {
    initipx();
    auto& b = add_peer(named_player("B", 1));
    b.sends = false;  // only the packet of the test
    constexpr int polls_to_the_last_blanking = 800;
    for (bool to_the_retrace : {false, true}) {
        SCOPED_TRACE(to_the_retrace ? "the poll that reaches the retrace" : "a poll inside the frame");
        while (!(inp(0x3DA) & 0x08)) {}
        while (inp(0x3DA) & 0x08) {}
        if (to_the_retrace)
            for (int i = 0; i < polls_to_the_last_blanking; ++i) inp(0x3DA);
        prepecb(0);
        const std::uint64_t f = pc::frame_count();
        const pc::datagram d = packet_of(b.rec, b.node);
        b.link->send(d.data(), d.size());
        EXPECT_NE(recb[0].inuse, 0);
        EXPECT_EQ(inp(0x3DA) & 0x08, to_the_retrace ? 0x08 : 0x00);
        EXPECT_EQ(recb[0].inuse, 0);
        EXPECT_EQ(pc::frame_count(), f + (to_the_retrace ? 1 : 0));
    }
}

TEST_F(Transport, ThePacketsOfAWaitArriveAtTheRetrace) {
    initipx();
    prepecb(0);
    auto& b = add_peer(named_player("B", 1));
    (void)b;
    const std::uint64_t f = pc::frame_count();
    while (pc::frame_count() == f) dos::delay(1);  // the peer sends at the retrace
    EXPECT_EQ(recb[0].inuse, 0);
    EXPECT_STREQ(rplayer[0].nom, "B");
}

}  // namespace
