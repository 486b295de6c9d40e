// The IPX driver through a tunnel server on the loopback: joining, lost and
// missing answers, what is forwarded and what the program never sees.
#include <chrono>
#include <thread>

#include "net/reseau.h"
#include "serveur_tunnel.h"
#include "station.h"

namespace {

// The server's port is known only once its constructor has run, since it binds to port zero and
// asks the system which one it got. The server must therefore exist before these options are made.
pc::TunnelOptions vers(const ServeurTunnel& s) {
    pc::TunnelOptions o;
    o.host = "127.0.0.1";
    o.port = s.port();
    return o;
}

// The server counts a registration before it decides whether to answer, so lost answers count too.
// With two lost, the third registration is the answered one and the count is 3. With no answer at
// all the count is also 3, which means start() gives up after three tries.
TEST(Tunnel, JoiningTakesTheNodeTheServerGives) {
    const struct {
        const char* nom;
        int perdues;
        bool repond, rejoint;
        int inscriptions;
    } cas[] = {
        {"the first answer", 0, true, true, 1},
        {"two answers lost", 2, true, true, 3},
        {"a server that never answers", 0, false, false, 3},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ServeurTunnel serveur(c.perdues, c.repond);
        auto lien = pc::tunnel_link(vers(serveur));
        std::string pourquoi;
        EXPECT_EQ(lien->start(pourquoi), c.rejoint) << pourquoi;
        EXPECT_EQ(serveur.inscriptions(), c.inscriptions);
        if (c.rejoint) {
            const pc::ipx_node n = lien->node();
            EXPECT_EQ((std::vector<byte>{n[0], n[1], n[2], n[3]}), (std::vector<byte>{127, 0, 0, 1}));
            EXPECT_NE(n[4] << 8 | n[5], 0) << "its port";
        } else {
            EXPECT_NE(pourquoi.find("no answer from the server 127.0.0.1:" + std::to_string(serveur.port())),
                      std::string::npos)
                << pourquoi;
        }
    }
}

class ParTunnel : public Reseau {
protected:
    ServeurTunnel serveur;
    // The base set-up resets the machine and installs a link on the virtual network, so the tunnel
    // link has to be installed after it to take its place. The server is a member, so it is
    // already listening here.
    void SetUp() override {
        Reseau::SetUp();
        moi = pc::tunnel_link(vers(serveur));
        pc::ipx_install(moi);
    }
};

TEST_F(ParTunnel, ThePacketsGoThroughTheServerAndOnlyGamePacketsReachTheProgram) {
    initipx();
    ASSERT_NE(ipxentry, 0u);
    // The server forwards only to clients that have registered, so this second station must start
    // before the program sends anything.
    auto b = pc::tunnel_link(vers(serveur));
    std::string pourquoi;
    ASSERT_TRUE(b->start(pourquoi)) << pourquoi;
    const pc::ipx_node n = moi->node();
    char ligne[64];
    std::snprintf(ligne, sizeof ligne, "  IPX Address : 00:00:00:00 %02X:%02X:%02X:%02X:%02X:%02X\n", n[0], n[1], n[2],
                  n[3], n[4], n[5]);
    EXPECT_NE(pc::console_log().find(ligne), std::string::npos) << "the node the server gave";

    splayer = joueur_nomme("ALICE", 0);
    sendjoueur();
    std::vector<pc::datagram> recu = attend(*b, 1);
    ASSERT_EQ(recu.size(), 1u);
    EXPECT_TRUE(std::equal(n.begin(), n.end(), recu[0].begin() + 22)) << "filled with that node";
    EXPECT_STREQ(record_de(recu[0]).nom, "ALICE");

    for (std::int16_t k = 0; k < 3; ++k) prepecb(k);
    ipxrelenquishcontrol();  // the station's own record comes back into a slot
    std::vector<std::string> pris;
    recoit([&](const joueur& r) { pris.push_back(r.nom); });
    // The program's own ALICE record is thrown away here, so that the final comparison counts only
    // what arrives from now on.
    pris.clear();

    // The two unwanted packets go out before the good one: a ping to the echo socket, then a game
    // packet whose socket bytes are 34 13 instead of 34 12. If either were let through, it would
    // show up beside BOB.
    serveur.ping();
    pc::datagram autre = paquet(joueur_nomme("AUTRE", 1), b->node());
    autre[17] = 0x13;  // another socket
    b->send(autre.data(), autre.size());
    const pc::datagram bon = paquet(joueur_nomme("BOB", 1), b->node());
    b->send(bon.data(), bon.size());
    for (int i = 0; i < 100 && pris.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        recoit([&](const joueur& r) { pris.push_back(r.nom); });
    }
    // The loop stops at the first record, so this extra wait gives a late or doubled packet time
    // to arrive and fail the exact comparison.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    recoit([&](const joueur& r) { pris.push_back(r.nom); });
    EXPECT_EQ(pris, std::vector<std::string>{"BOB"});
}

// The server goes away: sends go nowhere, nothing arrives, the program
// goes on with what it has.
TEST_F(ParTunnel, AServerThatGoesAwayLeavesTheProgramRunning) {
    initipx();
    for (std::int16_t k = 0; k < 3; ++k) prepecb(k);
    // The server stops only after initipx(), so the link has already joined and the loss happens
    // in the middle of a session.
    serveur.arrete();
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
    // Ten sends give ten records with just three receive slots prepared, so the slots have to be
    // used again along the way.
    EXPECT_EQ(pris, 10) << "its own records, heard back, and nothing else";
}

TEST_F(ParTunnel, AServerThatNeverAnswersEndsTheStartUpLikeAMissingDriver) {
    // This silent server replaces the fixture's answering one for the whole run. It is declared
    // first so that it outlives lance(), and its port goes into the expected message because it
    // changes from run to run.
    ServeurTunnel muet(0, false);
    pc::reset();
    pc::ipx_install(pc::tunnel_link(vers(muet)));
    tape(" ");
    EXPECT_EQ(lance(), 1);
    const std::string log = pc::console_log();
    EXPECT_NE(log.find("IPX tunnel: no answer from the server 127.0.0.1:" + std::to_string(muet.port()) +
                       "\n\xFE IPX not installed\n"),
              std::string::npos)
        << log;
}

}  // namespace
