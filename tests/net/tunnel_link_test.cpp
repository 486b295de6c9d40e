// The tunnel link's own traffic: the node it refuses, and that neither its
// keepalives nor the server's pings reach the program.
#include <chrono>
#include <thread>

#include "net/reseau.h"
#include "station.h"
#include "tunnel_server.h"

namespace {

std::string hex(const std::array<byte, 6>& n) {
    char s[13];
    std::snprintf(s, sizeof s, "%02X%02X%02X%02X%02X%02X", n[0], n[1], n[2], n[3], n[4], n[5]);
    return s;
}

TEST(TunnelLink, ANodeNoStationCanHaveIsRefused) {
    const struct {
        std::array<byte, 6> node;
        bool taken;
    } cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x12, 0x34}, false},  // the servers' broadcast is its first four bytes
        {{0, 0, 0, 0, 0, 0}, false},
        {{0, 0, 0, 0, 0, 1}, true},
        {{0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF}, true},
        {{10, 0, 0, 7, 0x9C, 0x40}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.node.begin(), c.node.end())));
        TunnelServer server;
        server.give(c.node);
        auto link = pc::tunnel_link(server.options());
        std::string why;
        EXPECT_EQ(link->start(why), c.taken) << why;
        if (c.taken) {
            EXPECT_TRUE(link->node() == c.node);
        } else {
            EXPECT_NE(why.find("gave the node " + hex(c.node) + ", which no station can have"), std::string::npos)
                << why;
            EXPECT_EQ(server.registrations(), 1) << "refused at once, not tried again";
        }
    }
}

class TunnelKeepalive : public OnNetwork {
protected:
    TunnelServer server;
    void SetUp() override {
        OnNetwork::SetUp();
        own = pc::tunnel_link(server.options(20));
        pc::ipx_install(own);
    }
};

TEST_F(TunnelKeepalive, NeitherTheAnswersNorThePingsReachTheProgram) {
    initipx();
    for (std::int16_t k = 0; k < 3; ++k) prepecb(k);
    auto b = pc::tunnel_link(server.options());
    std::string why;
    ASSERT_TRUE(b->start(why)) << why;
    std::vector<std::string> taken;
    for (int i = 0; i < 30; ++i) {
        if (i % 5 == 0) server.ping();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        recoit([&](const joueur& r) { taken.push_back(r.nom); });
    }
    EXPECT_GE(server.echoes(), 10) << "the keepalives went on";
    // what another client sends still comes
    const pc::datagram good = packet_of(named_player("BOB", 1), b->node());
    b->send(good.data(), good.size());
    for (int i = 0; i < 100 && taken.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        recoit([&](const joueur& r) { taken.push_back(r.nom); });
    }
    EXPECT_EQ(taken, std::vector<std::string>{"BOB"});
}

}  // namespace
