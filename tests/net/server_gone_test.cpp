// The server under a link goes away during a match, for each link that has
// one: every send still completes, the program goes on with its own records
// heard back and nothing else, and a relay's going is said once.
#include <chrono>
#include <optional>
#include <thread>

#include "net/reseau.h"
#include "relay.h"
#include "station.h"
#include "tunnel_server.h"

namespace {

enum class Server { relay, tunnel };

class ServerGoesAway : public OnNetwork, public testing::WithParamInterface<Server> {
protected:
    std::optional<Relay> relay;
    std::optional<TunnelServer> tunnel;

    void SetUp() override {
        OnNetwork::SetUp();
        if (GetParam() == Server::relay) {
            relay.emplace();
            own = pc::relay_link(relay_room(relay->port(), "hall"));
        } else {
            tunnel.emplace();
            own = pc::tunnel_link(tunnel->options());
        }
        pc::ipx_install(own);
    }
    void stop_server() {
        if (relay) relay->stop();
        if (tunnel) tunnel->stop();
    }
    // The line the link says once when its server goes; a tunnel's datagrams
    // have no connection whose end it could see.
    std::optional<std::string> said_once() const {
        if (!relay) return std::nullopt;
        return "machine: IPX relay ws://127.0.0.1:" + std::to_string(relay->port()) + "/ipx/hall went away";
    }
};

TEST_P(ServerGoesAway, TheProgramRunsOnItsOwnRecords) {
    initipx();
    for (std::int16_t k = 0; k < 3; ++k) prepecb(k);
    testing::internal::CaptureStderr();
    stop_server();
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
    if (const auto line = said_once()) {
        EXPECT_EQ(said.find(*line), 0u) << said;
        EXPECT_EQ(said.find(*line, 1), std::string::npos) << "once: " << said;
    }
}

INSTANTIATE_TEST_SUITE_P(Links, ServerGoesAway, testing::Values(Server::relay, Server::tunnel),
                         [](const testing::TestParamInfo<Server>& p) {
                             return p.param == Server::relay ? "Relay" : "Tunnel";
                         });

}  // namespace
