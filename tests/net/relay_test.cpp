// The IPX driver through a WebSocket relay on the loopback: the node it
// gives, its rooms, one that is missing, mute or gone, and what the program
// never sees.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "net/reseau.h"
#include "relais.h"
#include "station.h"

namespace {

pc::RelayOptions salle(int port, const std::string& nom) {
    pc::RelayOptions o;
    o.host = "127.0.0.1";
    o.port = word(port);
    o.path = "/ipx/" + nom;
    return o;
}

std::shared_ptr<pc::IpxLink> rejoint(int port, const std::string& nom) {
    auto l = pc::relay_link(salle(port, nom));
    std::string pourquoi;
    EXPECT_TRUE(l->start(pourquoi)) << pourquoi;
    return l;
}

// A port of the loopback where nothing listens.
int port_libre() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
    EXPECT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len), 0) << std::strerror(errno);
    ::close(s);
    return ntohs(a.sin_port);
}

TEST(Relay, OneRoomHearsItsBroadcastsAndNoOtherRoomDoes) {
    Relais relais;
    ASSERT_NE(relais.port(), 0);
    auto a = rejoint(relais.port(), "a"), b = rejoint(relais.port(), "a"), c = rejoint(relais.port(), "b");
    const pc::ipx_node n = a->node();
    EXPECT_EQ((std::vector<byte>{n[0], n[1], n[2], n[3]}), (std::vector<byte>{127, 0, 0, 1}));
    EXPECT_NE(n[4] << 8 | n[5], 0) << "its port";
    EXPECT_FALSE(a->node() == b->node());

    const pc::datagram p = paquet(joueur_nomme("ALICE", 0), a->node());
    a->send(p.data(), p.size());
    const auto recu = attend(*b, 1);
    ASSERT_EQ(recu.size(), 1u);
    EXPECT_EQ(recu[0], p) << "as it was sent";
    EXPECT_TRUE(attend(*c, 1).empty()) << "another room";
    EXPECT_TRUE(attend(*a, 1).empty()) << "not back to its sender";

    // to one node: that station alone
    pc::datagram q = paquet(joueur_nomme("CARL", 1), c->node());
    auto d = rejoint(relais.port(), "b");
    const pc::ipx_node nd = d->node();
    std::copy(nd.begin(), nd.end(), q.begin() + 10);
    c->send(q.data(), q.size());
    EXPECT_EQ(attend(*d, 1).size(), 1u);
}

TEST(Relay, AMissingOrMuteRelayOrABadNodeEndsTheStartUpWithOneLine) {
    Relais muet(true);
    Relais diffuse(false, "ffffffff1234");
    const int absent = port_libre();
    const struct {
        const char* nom;
        int port;
        std::string dit;
    } cas[] = {
        {"nothing listening", absent, "IPX relay: cannot reach ws://127.0.0.1:" + std::to_string(absent) + "/ipx/a ("},
        {"a relay that never answers", muet.port(),
         "IPX relay: no answer from ws://127.0.0.1:" + std::to_string(muet.port()) + "/ipx/a\n"},
        {"a relay that gives a broadcast node", diffuse.port(),
         "IPX relay: ws://127.0.0.1:" + std::to_string(diffuse.port()) +
             "/ipx/a gave the node FFFFFFFF1234, which no station can have\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        auto l = pc::relay_link(salle(c.port, "a"));
        std::string pourquoi;
        EXPECT_FALSE(l->start(pourquoi));
        EXPECT_EQ((pourquoi + "\n").find(c.dit), 0u) << pourquoi;
        EXPECT_EQ(pourquoi.find('\n'), std::string::npos) << "one line";
    }
}

// Idle for a minute of a player's time, scaled 60 times: a keepalive every
// 5 s becomes one every 83 ms; the relay sends it back, and the link drops it.
TEST(Relay, AnIdleLinkSendsItsKeepalivesAtItsPace) {
    Relais relais;
    auto o = salle(relais.port(), "a");
    o.keepalive_ms = 83;
    auto l = pc::relay_link(o);
    std::string pourquoi;
    ASSERT_TRUE(l->start(pourquoi)) << pourquoi;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const int n = relais.echos();
    EXPECT_GE(n, 11);
    EXPECT_LE(n, 13);
    std::vector<pc::datagram> recu;
    l->receive(recu);
    EXPECT_TRUE(recu.empty()) << "what came back stays in the link";
}

class ParRelais : public Reseau {
protected:
    Relais relais;
    void SetUp() override {
        Reseau::SetUp();
        moi = pc::relay_link(salle(relais.port(), "salle"));
        pc::ipx_install(moi);
    }
};

TEST_F(ParRelais, TheProgramSaysItsNodeAndTakesOnlyGamePackets) {
    initipx();
    ASSERT_NE(ipxentry, 0u);
    const pc::ipx_node n = moi->node();
    char ligne[64];
    std::snprintf(ligne, sizeof ligne, "  IPX Address : 00:00:00:00 %02X:%02X:%02X:%02X:%02X:%02X\n", n[0], n[1], n[2],
                  n[3], n[4], n[5]);
    EXPECT_NE(pc::console_log().find(ligne), std::string::npos) << "the node the relay gave";
    for (std::int16_t k = 0; k < 3; ++k) prepecb(k);

    auto b = rejoint(relais.port(), "salle");
    pc::datagram autre = paquet(joueur_nomme("AUTRE", 1), b->node());
    autre[17] = 0x13;  // another socket
    pc::datagram court = paquet(joueur_nomme("COURT", 1), b->node());
    court.resize(60);
    pc::datagram mensonge = paquet(joueur_nomme("MENT", 1), n);  // claims the station's own node
    for (const pc::datagram* d : {&autre, &court, &mensonge}) b->send(d->data(), d->size());
    const pc::datagram bon = paquet(joueur_nomme("BOB", 1), b->node());
    b->send(bon.data(), bon.size());
    std::vector<std::string> pris;
    for (int i = 0; i < 100 && pris.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        recoit([&](const joueur& r) { pris.push_back(r.nom); });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    recoit([&](const joueur& r) { pris.push_back(r.nom); });
    EXPECT_EQ(pris, std::vector<std::string>{"BOB"});

    splayer = joueur_nomme("ALICE", 0);
    sendjoueur();
    const auto recu = attend(*b, 1);
    ASSERT_EQ(recu.size(), 1u);
    EXPECT_TRUE(std::equal(n.begin(), n.end(), recu[0].begin() + 22)) << "filled with that node";
}

// The relay goes away: it is said once, sends go nowhere, the program goes
// on with what it has.
TEST_F(ParRelais, ARelayThatGoesAwayIsSaidOnceAndTheProgramRuns) {
    initipx();
    for (std::int16_t k = 0; k < 3; ++k) prepecb(k);
    testing::internal::CaptureStderr();
    relais.arrete();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    splayer = joueur_nomme("MOI", 0);
    int pris = 0;
    for (int i = 0; i < 10; ++i) {
        sendjoueur();
        dos::delay(20);
        EXPECT_EQ(secb.inuse, 0) << "each send completes";
        recoit([&](const joueur& r) {
            ++pris;
            EXPECT_STREQ(r.nom, "MOI");
        });
    }
    const std::string dit = testing::internal::GetCapturedStderr();
    EXPECT_EQ(pris, 10) << "its own records, heard back, and nothing else";
    const std::string ligne = "machine: IPX relay ws://127.0.0.1:" + std::to_string(relais.port()) + "/ipx/salle went away";
    EXPECT_EQ(dit.find(ligne), 0u) << dit;
    EXPECT_EQ(dit.find(ligne, 1), std::string::npos) << "once: " << dit;
}

TEST_F(ParRelais, AMissingRelayEndsTheStartUpLikeAMissingDriver) {
    const int absent = port_libre();
    pc::reset();
    pc::ipx_install(pc::relay_link(salle(absent, "x")));
    tape(" ");
    EXPECT_EQ(lance(), 1);
    const std::string log = pc::console_log();
    const std::string debut = "IPX relay: cannot reach ws://127.0.0.1:" + std::to_string(absent) + "/ipx/x (";
    const std::size_t i = log.find(debut);
    ASSERT_NE(i, std::string::npos) << log;
    EXPECT_NE(log.find(")\n\xFE IPX not installed\n", i), std::string::npos) << log;
}

}  // namespace
