// The local network's link on this computer's loopback alone: stations of
// one computer hear each other, a station's socket is its own, and a packet
// that claims another sender's node is dropped.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "station.h"

namespace {

word test_port() { return word(20000 + ::getpid() % 20000); }

pc::LanOptions local(int station) {
    pc::LanOptions o;
    o.port = test_port();
    o.station = station;
    o.loopback_only = true;
    return o;
}

TEST(LanLink, TheStationsOfOneComputer) {
    auto a = pc::lan_link(local(0));
    auto b = pc::lan_link(local(1));
    auto other_a = pc::lan_link(local(0));
    ASSERT_TRUE(a->claim(0x1234));
    EXPECT_FALSE(other_a->claim(0x1234)) << "another program of station 0";
    ASSERT_TRUE(b->claim(0x1234)) << "station 1 is another station";
    EXPECT_NE(a->node(), b->node());
    EXPECT_EQ(a->node()[0], 127);

    const pc::datagram d = packet_of(named_player("ALICE", 0), a->node());
    a->send(d.data(), d.size());
    std::vector<pc::datagram> received = gather(*b, 1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], d);

    a->release(0x1234);
    EXPECT_TRUE(other_a->claim(0x1234)) << "free again once released";
    // the program that met the taken station is told how to leave it, at its end
    testing::internal::CaptureStderr();
    other_a.reset();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("station 0 of this computer is taken"), std::string::npos);
}

TEST(LanLink, APacketMustComeFromItsOwnNode) {
    auto b = pc::lan_link(local(1));
    ASSERT_TRUE(b->claim(0x1234));
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in own{};
    own.sin_family = AF_INET;
    own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&own), sizeof own), 0) << std::strerror(errno);
    socklen_t len = sizeof own;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&own), &len);
    const word p = ntohs(own.sin_port);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(test_port());
    to.sin_addr.s_addr = htonl(0x7FFFFFFF);
    const pc::ipx_node right{127, 0, 0, 1, byte(p >> 8), byte(p)};
    const pc::ipx_node wrong{127, 0, 0, 1, byte(p >> 8), byte(p + 1)};
    const pc::datagram good = packet_of(named_player("TRUE", 0), right);
    const pc::datagram liar = packet_of(named_player("FALSE", 0), wrong);
    const pc::datagram short_packet(good.begin(), good.end() - 1);
    for (const pc::datagram* d : {&liar, &short_packet, &good})
        ::sendto(s, d->data(), d->size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    ::close(s);
    std::vector<pc::datagram> received = gather(*b, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    b->receive(received);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], good);
}

}  // namespace
