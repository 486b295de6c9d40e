// The tunnel link's own traffic: the node it refuses, the keepalives it
// sends while idle (never a registration again: this server, as some real
// ones, would register the client twice), and that neither those nor the
// server's pings reach the program.
#include <chrono>
#include <thread>

#include "net/reseau.h"
#include "serveur_tunnel.h"
#include "station.h"

namespace {

pc::TunnelOptions vers(const ServeurTunnel& s, int keepalive_ms = 5000) {
    pc::TunnelOptions o;
    o.host = "127.0.0.1";
    o.port = s.port();
    o.keepalive_ms = keepalive_ms;
    return o;
}

std::string hex(const std::array<byte, 6>& n) {
    char s[13];
    std::snprintf(s, sizeof s, "%02X%02X%02X%02X%02X%02X", n[0], n[1], n[2], n[3], n[4], n[5]);
    return s;
}

TEST(TunnelLink, ANodeNoStationCanHaveIsRefused) {
    const struct {
        std::array<byte, 6> noeud;
        bool pris;
    } cas[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x12, 0x34}, false},  // the servers' broadcast is its first four bytes
        {{0, 0, 0, 0, 0, 0}, false},
        {{0, 0, 0, 0, 0, 1}, true},
        {{0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF}, true},
        {{10, 0, 0, 7, 0x9C, 0x40}, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.noeud.begin(), c.noeud.end())));
        ServeurTunnel serveur;
        serveur.donne(c.noeud);
        auto lien = pc::tunnel_link(vers(serveur));
        std::string pourquoi;
        EXPECT_EQ(lien->start(pourquoi), c.pris) << pourquoi;
        if (c.pris) {
            EXPECT_TRUE(lien->node() == c.noeud);
        } else {
            EXPECT_NE(pourquoi.find("gave the node " + hex(c.noeud) + ", which no station can have"),
                      std::string::npos)
                << pourquoi;
            EXPECT_EQ(serveur.inscriptions(), 1) << "refused at once, not tried again";
        }
    }
}

// Idle for a minute of a player's time, scaled 60 times: a keepalive every
// 5 s becomes one every 83 ms.
TEST(TunnelLink, AnIdleLinkSendsItsKeepalivesAtItsPace) {
    ServeurTunnel serveur;
    auto lien = pc::tunnel_link(vers(serveur, 83));
    std::string pourquoi;
    ASSERT_TRUE(lien->start(pourquoi)) << pourquoi;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // 12 in the second, one more or less for the timers
    EXPECT_GE(serveur.echos(), 11);
    EXPECT_LE(serveur.echos(), 13);
    EXPECT_EQ(serveur.inscriptions(), 1);
    std::vector<pc::datagram> recu;
    lien->receive(recu);
    EXPECT_TRUE(recu.empty()) << "the answers stay in the link";
}

class TunnelVeille : public Reseau {
protected:
    ServeurTunnel serveur;
    void SetUp() override {
        Reseau::SetUp();
        moi = pc::tunnel_link(vers(serveur, 20));
        pc::ipx_install(moi);
    }
};

TEST_F(TunnelVeille, NeitherTheAnswersNorThePingsReachTheProgram) {
    initipx();
    for (std::int16_t k = 0; k < 3; ++k) prepecb(k);
    auto b = pc::tunnel_link(vers(serveur));
    std::string pourquoi;
    ASSERT_TRUE(b->start(pourquoi)) << pourquoi;
    std::vector<std::string> pris;
    for (int i = 0; i < 30; ++i) {
        if (i % 5 == 0) serveur.ping();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        recoit([&](const joueur& r) { pris.push_back(r.nom); });
    }
    EXPECT_GE(serveur.echos(), 10) << "the keepalives went on";
    // what another client sends still comes
    const pc::datagram bon = paquet(joueur_nomme("BOB", 1), b->node());
    b->send(bon.data(), bon.size());
    for (int i = 0; i < 100 && pris.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        recoit([&](const joueur& r) { pris.push_back(r.nom); });
    }
    EXPECT_EQ(pris, std::vector<std::string>{"BOB"});
}

}  // namespace
