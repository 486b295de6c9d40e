// The IPX driver through a tunnel server on the loopback: joining, lost and
// missing answers, what is forwarded and what the program never sees.

#include "net/reseau.h"
#include "station.h"
#include "tunnel_server.h"

namespace {

TEST(Tunnel, JoiningTakesTheNodeTheServerGives) {
    const struct {
        const char* name;
        int lost;
        bool answers, join;
        int registrations;
    } cases[] = {
        {"the first answer", 0, true, true, 1},
        {"two answers lost", 2, true, true, 3},
        {"a server that never answers", 0, false, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TunnelServer server(c.lost, c.answers);
        auto link = pc::tunnel_link(server.options());
        std::string why;
        EXPECT_EQ(link->start(why), c.join) << why;
        EXPECT_EQ(server.registrations(), c.registrations);
        if (c.join) {
            const pc::ipx_node n = link->node();
            EXPECT_EQ((std::vector<byte>{n[0], n[1], n[2], n[3]}), (std::vector<byte>{127, 0, 0, 1}));
            EXPECT_NE(n[4] << 8 | n[5], 0) << "its port";
        } else {
            EXPECT_NE(why.find("no answer from the server 127.0.0.1:" + std::to_string(server.port())),
                      std::string::npos)
                << why;
        }
    }
}

class ThroughTunnel : public OnNetwork {
protected:
    TunnelServer server;
    void SetUp() override {
        OnNetwork::SetUp();
        own = pc::tunnel_link(server.options());
        pc::ipx_install(own);
    }
};

TEST_F(ThroughTunnel, ThePacketsGoThroughTheServerAndOnlyGamePacketsReachTheProgram) {
    initipx();
    ASSERT_NE(ipxentry, 0u);
    auto b = pc::tunnel_link(server.options());
    std::string why;
    ASSERT_TRUE(b->start(why)) << why;
    const pc::ipx_node n = own->node();
    char line[64];
    std::snprintf(line, sizeof line, "  IPX Address : 00:00:00:00 %02X:%02X:%02X:%02X:%02X:%02X\n", n[0], n[1], n[2],
                  n[3], n[4], n[5]);
    EXPECT_NE(pc::console_log().find(line), std::string::npos) << "the node the server gave";

    splayer = named_player("ALICE", 0);
    sendjoueur();
    std::vector<pc::datagram> received = gather(*b, 1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(std::equal(n.begin(), n.end(), received[0].begin() + 22)) << "filled with that node";
    EXPECT_STREQ(record_of(received[0]).nom, "ALICE");

    for (std::int16_t k = 0; k < 3; ++k) prepecb(k);
    ipxrelenquishcontrol();  // the station's own record comes back into a slot
    recoit([](const joueur&) {});

    server.ping();
    pc::datagram other = packet_of(named_player("OTHER", 1), b->node());
    other[17] = 0x13;  // another socket
    b->send(other.data(), other.size());
    const pc::datagram good = packet_of(named_player("BOB", 1), b->node());
    b->send(good.data(), good.size());
    EXPECT_EQ(names_taken(), std::vector<std::string>{"BOB"});
}

TEST_F(ThroughTunnel, AServerThatNeverAnswersEndsTheStartUpLikeAMissingDriver) {
    TunnelServer mute(0, false);
    pc::reset();
    pc::ipx_install(pc::tunnel_link(mute.options()));
    type_keys(" ");
    EXPECT_EQ(run_program(), 1);
    const std::string log = pc::console_log();
    EXPECT_NE(log.find("IPX tunnel: no answer from the server 127.0.0.1:" + std::to_string(mute.port()) +
                       "\n\xFE IPX not installed\n"),
              std::string::npos)
        << log;
}

}  // namespace
