// The IPX driver through a WebSocket relay on the loopback: the node it
// gives, its rooms, one that is missing or mute, and what the program
// never sees.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "net/reseau.h"
#include "relay.h"
#include "station.h"

namespace {

std::shared_ptr<pc::IpxLink> join(int port, const std::string& name) {
    auto l = pc::relay_link(relay_room(port, name));
    std::string why;
    EXPECT_TRUE(l->start(why)) << why;
    return l;
}

// A port of the loopback where nothing listens.
int unused_port() {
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
    Relay relay;
    ASSERT_NE(relay.port(), 0);
    auto a = join(relay.port(), "a"), b = join(relay.port(), "a"), c = join(relay.port(), "b");
    const pc::ipx_node n = a->node();
    EXPECT_EQ((std::vector<byte>{n[0], n[1], n[2], n[3]}), (std::vector<byte>{127, 0, 0, 1}));
    EXPECT_NE(n[4] << 8 | n[5], 0) << "its port";
    EXPECT_FALSE(a->node() == b->node());

    const pc::datagram p = packet_of(named_player("ALICE", 0), a->node());
    a->send(p.data(), p.size());
    const auto received = gather(*b, 1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], p) << "as it was sent";
    EXPECT_TRUE(gather(*c, 1).empty()) << "another room";
    EXPECT_TRUE(gather(*a, 1).empty()) << "not back to its sender";

    // to one node: that station alone
    pc::datagram q = packet_of(named_player("CARL", 1), c->node());
    auto d = join(relay.port(), "b");
    const pc::ipx_node nd = d->node();
    std::copy(nd.begin(), nd.end(), q.begin() + 10);
    c->send(q.data(), q.size());
    EXPECT_EQ(gather(*d, 1).size(), 1u);
}

TEST(Relay, AMissingOrMuteRelayOrABadNodeEndsTheStartUpWithOneLine) {
    Relay mute(true);
    Relay broadcasting(false, "ffffffff1234");
    const int absent = unused_port();
    const struct {
        const char* name;
        int port;
        std::string said;
    } cases[] = {
        {"nothing listening", absent, "IPX relay: cannot reach ws://127.0.0.1:" + std::to_string(absent) + "/ipx/a ("},
        {"a relay that never answers", mute.port(),
         "IPX relay: no answer from ws://127.0.0.1:" + std::to_string(mute.port()) + "/ipx/a\n"},
        {"a relay that gives a broadcast node", broadcasting.port(),
         "IPX relay: ws://127.0.0.1:" + std::to_string(broadcasting.port()) +
             "/ipx/a gave the node FFFFFFFF1234, which no station can have\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = pc::relay_link(relay_room(c.port, "a"));
        std::string why;
        EXPECT_FALSE(l->start(why));
        EXPECT_EQ((why + "\n").find(c.said), 0u) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << "one line";
    }
}

class ThroughRelay : public OnNetwork {
protected:
    Relay relay;
    void SetUp() override {
        OnNetwork::SetUp();
        own = pc::relay_link(relay_room(relay.port(), "hall"));
        pc::ipx_install(own);
    }
};

TEST_F(ThroughRelay, TheProgramSaysItsNodeAndTakesOnlyGamePackets) {
    initipx();
    ASSERT_NE(ipxentry, 0u);
    const pc::ipx_node n = own->node();
    char line[64];
    std::snprintf(line, sizeof line, "  IPX Address : 00:00:00:00 %02X:%02X:%02X:%02X:%02X:%02X\n", n[0], n[1], n[2],
                  n[3], n[4], n[5]);
    EXPECT_NE(pc::console_log().find(line), std::string::npos) << "the node the relay gave";
    for (std::int16_t k = 0; k < 3; ++k) prepecb(k);

    auto b = join(relay.port(), "hall");
    pc::datagram other = packet_of(named_player("OTHER", 1), b->node());
    other[17] = 0x13;  // another socket
    pc::datagram short_packet = packet_of(named_player("SHORT", 1), b->node());
    short_packet.resize(60);
    pc::datagram lie = packet_of(named_player("LIAR", 1), n);  // claims the station's own node
    for (const pc::datagram* d : {&other, &short_packet, &lie}) b->send(d->data(), d->size());
    const pc::datagram good = packet_of(named_player("BOB", 1), b->node());
    b->send(good.data(), good.size());
    EXPECT_EQ(names_taken(), std::vector<std::string>{"BOB"});

    splayer = named_player("ALICE", 0);
    sendjoueur();
    const auto received = gather(*b, 1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(std::equal(n.begin(), n.end(), received[0].begin() + 22)) << "filled with that node";
}

TEST_F(ThroughRelay, AMissingRelayEndsTheStartUpLikeAMissingDriver) {
    const int absent = unused_port();
    pc::reset();
    pc::ipx_install(pc::relay_link(relay_room(absent, "x")));
    type_keys(" ");
    EXPECT_EQ(run_program(), 1);
    const std::string log = pc::console_log();
    const std::string start = "IPX relay: cannot reach ws://127.0.0.1:" + std::to_string(absent) + "/ipx/x (";
    const std::size_t i = log.find(start);
    ASSERT_NE(i, std::string::npos) << log;
    EXPECT_NE(log.find(")\n\xFE IPX not installed\n", i), std::string::npos) << log;
}

}  // namespace
