// The links through a server, a WebSocket relay's room or a tunnel server on
// the loopback: the keepalives an idle link sends, and the server going away
// during a match.
#include <chrono>
#include <optional>
#include <thread>

#include "net/reseau.h"
#include "relay.h"
#include "station.h"
#include "tunnel_server.h"

namespace {

enum class Server { relay, tunnel };

// A server of either kind, and links through it.
struct Served {
    explicit Served(Server s) {
        if (s == Server::relay)
            relay.emplace();
        else
            tunnel.emplace();
    }
    std::shared_ptr<pc::IpxLink> link(int keepalive_ms = 5000) const {
        if (!relay) return pc::tunnel_link(tunnel->options(keepalive_ms));
        pc::RelayOptions o = relay_room(relay->port(), "hall");
        o.keepalive_ms = keepalive_ms;
        return pc::relay_link(o);
    }
    // The empty packets to a client's echo socket it has had.
    int echoes() { return relay ? relay->echoes() : tunnel->echoes(); }
    void stop() {
        if (relay) relay->stop();
        if (tunnel) tunnel->stop();
    }
    // The line a link says once when its server goes; a tunnel's datagrams
    // have no connection whose end it could see.
    std::optional<std::string> said_once() const {
        if (!relay) return std::nullopt;
        return "machine: IPX relay ws://127.0.0.1:" + std::to_string(relay->port()) + "/ipx/hall went away";
    }

    std::optional<Relay> relay;
    std::optional<TunnelServer> tunnel;
};

std::string name_of(const testing::TestParamInfo<Server>& p) { return p.param == Server::relay ? "Relay" : "Tunnel"; }

using IdleLink = testing::TestWithParam<Server>;

// Idle for a minute of a player's time, scaled 60 times: a keepalive every
// 5 s becomes one every 83 ms, 12 in the second, one more or less for the
// timers. The server sends each back and the link drops it. A tunnel link
// never registers again: this server, as some real ones, would register the
// client twice.
TEST_P(IdleLink, SendsItsKeepalivesAtItsPace) {
    Served server(GetParam());
    auto link = server.link(83);
    std::string why;
    ASSERT_TRUE(link->start(why)) << why;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const int n = server.echoes();
    EXPECT_GE(n, 11);
    EXPECT_LE(n, 13);
    if (server.tunnel) {
        EXPECT_EQ(server.tunnel->registrations(), 1);
    }
    std::vector<pc::datagram> received;
    link->receive(received);
    EXPECT_TRUE(received.empty()) << "what came back stays in the link";
}

INSTANTIATE_TEST_SUITE_P(Links, IdleLink, testing::Values(Server::relay, Server::tunnel), name_of);

class ServerGoesAway : public OnNetwork, public testing::WithParamInterface<Server> {
protected:
    Served server{GetParam()};
    void SetUp() override {
        OnNetwork::SetUp();
        own = server.link();
        pc::ipx_install(own);
    }
};

// Every send still completes, and the program goes on with its own records
// heard back and nothing else.
TEST_P(ServerGoesAway, TheProgramRunsOnItsOwnRecords) {
    initipx();
    for (std::int16_t k = 0; k < 3; ++k) prepecb(k);
    testing::internal::CaptureStderr();
    server.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    splayer = named_player("ME", 0);
    int taken = 0;
    for (int i = 0; i < 10; ++i) {
        sendjoueur();
        dos::delay(20);
        EXPECT_EQ(secb.inuse, 0) << "each send completes";
        recoit([&](const joueur& r) {
            ++taken;
            EXPECT_STREQ(r.nom, "ME");
        });
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(taken, 10) << "its own records, heard back, and nothing else";
    if (const auto line = server.said_once()) {
        EXPECT_EQ(said.find(*line), 0u) << said;
        EXPECT_EQ(said.find(*line, 1), std::string::npos) << "once: " << said;
    }
}

INSTANTIATE_TEST_SUITE_P(Links, ServerGoesAway, testing::Values(Server::relay, Server::tunnel), name_of);

}  // namespace
