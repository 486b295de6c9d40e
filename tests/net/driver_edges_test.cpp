// The IPX driver and its links at their edges: listen blocks too small for
// a packet, a send block handed over again while the driver holds it,
// datagrams from a stranger at the tunnel client's port, and the stations of
// one computer on a network of their own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "net/reseau.h"
#include "station.h"
#include "tunnel_server.h"

namespace {

using Bords = OnNetwork;

// A packet into listen block 0 whose fragments are the 30-byte header and
// the first 'taille' bytes of the record: what fits is written, the rest of
// the record's memory is left as it was, and a block too small says FDh.
TEST_F(Bords, AListenBlockSmallerThanAPacketTakesWhatFitsAndSaysSo) {
    initipx();
    auto& b = add_peer(named_player("BERNADETTE", 1, 2, 3));
    b.rec.score = 0x4142;
    b.rec.cache = 0x5453;  // the last two bytes of the record
    const struct {
        word entete, taille;
        byte cc;
    } cas[] = {{30, 52, 0x00}, {30, 60, 0x00}, {30, 51, 0xFD}, {30, 1, 0xFD}, {30, 0, 0xFD}, {29, 53, 0x00}};
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.entete) + " + " + std::to_string(c.taille));
        std::memset(&rheader[0], 0xAA, sizeof rheader[0]);
        std::memset(&rplayer[0], 0xAA, sizeof rplayer[0] + sizeof rplayer[1]);  // and the slot after it
        IPXECB& e = recb[0];
        std::memset(&e, 0, sizeof e);
        e.socket = 0x1234;
        e.fragcount = 2;
        e.fragaddr1 = far_of(&rheader[0]);
        e.fragsize1 = c.entete;
        e.fragaddr2 = far_of(&rplayer[0]);
        e.fragsize2 = c.taille;
        ASSERT_EQ(ipxlistenforpacket(&e), 0);
        const pc::datagram d = packet_of(b.rec, b.node);
        b.link->send(d.data(), d.size());
        ipxrelenquishcontrol();
        EXPECT_EQ(e.inuse, 0);
        EXPECT_EQ(e.cc, c.cc);
        // the packet as it lies across the two fragments, and nothing past it
        std::vector<byte> ecrit(reinterpret_cast<const byte*>(&rheader[0]),
                                reinterpret_cast<const byte*>(&rheader[0]) + c.entete);
        const byte* r = reinterpret_cast<const byte*>(&rplayer[0]);
        ecrit.insert(ecrit.end(), r, r + c.taille);
        const std::size_t pris = std::min<std::size_t>(ecrit.size(), 82);
        EXPECT_TRUE(std::equal(d.begin(), d.begin() + long(pris), ecrit.begin()));
        for (std::size_t i = pris; i < ecrit.size(); ++i) EXPECT_EQ(ecrit[i], 0xAA) << "byte " << i;
        for (std::size_t i = c.taille; i < 2 * sizeof(joueur); ++i) EXPECT_EQ(r[i], 0xAA) << "record byte " << i;
        for (std::size_t i = c.entete; i < sizeof rheader[0]; ++i)
            EXPECT_EQ(reinterpret_cast<const byte*>(&rheader[0])[i], 0xAA) << "header byte " << i;
    }
}

// The program's send block handed to the driver while it is still the
// driver's, sending or listening: nothing goes out and the block completes
// once, at the next interrupt time, as it would have.
TEST_F(Bords, TheDriverTakesNoSendBlockThatIsStillItsOwn) {
    initipx();
    auto prepare = [] {
        std::memset(sheader.dest.nodeadd, 0xFF, 6);
        sheader.dest.socket = 0x1234;
        secb.socket = 0x1234;
        secb.fragcount = 2;
        secb.fragaddr1 = far_of(&sheader);
        secb.fragsize1 = sizeof(IPXHEADER);
        secb.fragaddr2 = far_of(&splayer);
        secb.fragsize2 = sizeof(joueur);
    };
    prepare();
    splayer = named_player("PREMIER", 0);
    ipxsendpacket(&secb);
    ASSERT_EQ(net.traffic().size(), 1u);
    EXPECT_EQ(secb.inuse, 0xFF);
    splayer = named_player("SECOND", 0);
    ipxsendpacket(&secb);  // straight to the driver, past the program's own check
    EXPECT_EQ(net.traffic().size(), 1u);
    EXPECT_EQ(secb.inuse, 0xFF);
    ipxrelenquishcontrol();
    EXPECT_EQ(secb.inuse, 0);
    EXPECT_EQ(secb.cc, 0);
    ipxsendpacket(&secb);
    ASSERT_EQ(net.traffic().size(), 2u);
    EXPECT_STREQ(record_of(net.traffic()[1]).nom, "SECOND");

    // a block posted for listening is not sent either
    ipxrelenquishcontrol();
    prepare();
    ASSERT_EQ(ipxlistenforpacket(&secb), 0);
    EXPECT_EQ(secb.inuse, 0xFE);
    ipxsendpacket(&secb);
    EXPECT_EQ(net.traffic().size(), 2u);
    EXPECT_EQ(secb.inuse, 0xFE);
}

// A block posted twice is posted once: the second packet finds no block and
// is lost, as the first one's record stays.
TEST_F(Bords, ABlockPostedTwiceTakesOnePacket) {
    initipx();
    prepecb(0);
    prepecb(0);
    auto& a = add_peer(named_player("PREMIER", 1));
    auto& b = add_peer(named_player("SECOND", 2));
    for (auto* p : {&a, &b}) {
        const pc::datagram d = packet_of(p->rec, p->node);
        p->link->send(d.data(), d.size());
    }
    ipxrelenquishcontrol();
    EXPECT_EQ(recb[0].inuse, 0);
    EXPECT_STREQ(rplayer[0].nom, "PREMIER");
}

pc::TunnelOptions vers(const TunnelServer& s) {
    pc::TunnelOptions o;
    o.host = "127.0.0.1";
    o.port = s.port();
    return o;
}

// A socket on 'adresse' sending one datagram to 'port' of the loopback;
// port 0 lets the system choose where it sends from.
void envoie_de(const char* adresse, word depuis, word port, const pc::datagram& d) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(depuis);
    ::inet_pton(AF_INET, adresse, &a.sin_addr);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << adresse << ":" << depuis;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(s, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    ::close(s);
}

// What the client hands over, once a packet relayed by the server has come:
// the stranger's datagrams, sent before it, are not among it.
TEST(TunnelEtranger, OnlyTheServerIsHeardAtTheClientsPort) {
    TunnelServer serveur;
    auto own = pc::tunnel_link(vers(serveur));
    auto b = pc::tunnel_link(vers(serveur));
    std::string pourquoi;
    ASSERT_TRUE(own->start(pourquoi)) << pourquoi;
    ASSERT_TRUE(b->start(pourquoi)) << pourquoi;
    const pc::ipx_node n = own->node();
    const word port_client = word(n[4] << 8 | n[5]);
    const pc::datagram etranger = packet_of(named_player("INTRUS", 1), b->node());
    envoie_de("127.0.0.1", 0, port_client, etranger);               // another port of the server's address
    envoie_de("127.0.0.2", serveur.port(), port_client, etranger);  // the server's port on another address
    // the server's own, of other sizes than a game packet's
    for (std::size_t taille : {std::size_t(81), std::size_t(83)}) {
        pc::datagram d = packet_of(named_player("TAILLE", 1), b->node());
        d.resize(taille);
        d[2] = byte(taille >> 8), d[3] = byte(taille);
        b->send(d.data(), d.size());
    }
    const pc::datagram bon = packet_of(named_player("BOB", 1), b->node());
    b->send(bon.data(), bon.size());
    std::vector<pc::datagram> recu = gather(*own, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    own->receive(recu);
    ASSERT_EQ(recu.size(), 1u);
    EXPECT_EQ(recu[0], bon);
}

word port_libre() {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
    socklen_t len = sizeof a;
    EXPECT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len), 0) << std::strerror(errno);
    ::close(s);
    return ntohs(a.sin_port);
}

// A station flooding the port between two interrupt times: its newest few
// datagrams wait, the older ones give way to them.
TEST(LanInondee, TheInboxKeepsASendersNewest) {
    pc::LanOptions o;
    o.port = port_libre();
    o.loopback_only = true;
    auto b = pc::lan_link(o);
    ASSERT_TRUE(b->claim(0x1234));
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in own{};
    own.sin_family = AF_INET;
    own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&own), sizeof own), 0) << std::strerror(errno);
    socklen_t len = sizeof own;
    ASSERT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&own), &len), 0) << std::strerror(errno);
    const word p = ntohs(own.sin_port);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(o.port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    joueur j = named_player("FLOT", 1);
    for (word i = 0; i < 600; ++i) {
        j.score = i;
        const pc::datagram d = packet_of(j, {127, 0, 0, 1, byte(p >> 8), byte(p)});
        ::sendto(s, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        if (i % 32 == 31) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // no loss in the kernel
    }
    ::close(s);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<pc::datagram> recu;
    b->receive(recu);
    const std::size_t kept = 8;  // a sender's share of the inbox
    ASSERT_EQ(recu.size(), kept);
    EXPECT_EQ(record_of(recu.front()).score, 600 - kept);
    EXPECT_EQ(record_of(recu.back()).score, 599);
}

// Two stations of one computer on a network namespace of their own with an
// interface that has a broadcast address: each packet goes to the
// interface's broadcast and to the loopback's, and every other station
// hears it once.
bool sh(const std::string& c) { return std::system((c + " >/dev/null 2>&1").c_str()) == 0; }

TEST(LanUneFois, EachStationOfTheComputerHearsEachPacketOnce) {
    if (::geteuid() != 0) GTEST_SKIP() << "a network namespace needs root";
    bool saute = false;
    // the namespace belongs to this thread and what it starts
    std::thread t([&] {
        if (::unshare(CLONE_NEWNET) != 0 || !sh("ip link set lo up") || !sh("ip link add v0 type veth peer name v1") ||
            !sh("ip addr add 10.213.0.1/24 brd 10.213.0.255 dev v0") || !sh("ip link set v0 up") ||
            !sh("ip link set v1 up")) {
            saute = true;
            return;
        }
        pc::LanOptions o;
        o.port = 13330;  // nobody else is on this network
        std::shared_ptr<pc::IpxLink> st[3];
        for (int i = 0; i < 3; ++i) {
            o.station = i;
            st[i] = pc::lan_link(o);
            ASSERT_TRUE(st[i]->claim(0x1234));
        }
        for (int de = 0; de < 3; ++de) {
            SCOPED_TRACE("from station " + std::to_string(de));
            const pc::datagram d = packet_of(named_player("UNE", byte(de)), st[de]->node());
            st[de]->send(d.data(), d.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (int i = 0; i < 3; ++i) {
                std::vector<pc::datagram> recu;
                st[i]->receive(recu);
                std::size_t copies = 0;
                for (const pc::datagram& r : recu) copies += r == d;
                EXPECT_EQ(copies, 1u) << "station " << i << " of " << recu.size();
            }
        }
    });
    t.join();
    if (saute) GTEST_SKIP() << "no network namespace here";
}

}  // namespace
