// The local network under the IPX driver: each packet one UDP datagram of
// the packet alone, broadcast, nothing to configure.
//
// Every station of every computer listens on one UDP port (13330, the
// game's socket 3412h read as a number), shared between the programs of one
// computer. A packet goes to the broadcast address of each IPv4 interface
// that has one, and to the loopback broadcast 127.255.255.255, where the
// other stations of the same computer hear it; the copy a computer's own
// interface hands back is dropped (it comes from one of its own addresses),
// so each station hears each packet once. The node address is the station's
// IPv4 address and the UDP port it sends from; a datagram whose packet
// claims a node other than its sender's is dropped.
//
// A socket opened by a program is held, for its station, by an abstract
// Unix socket named after the port, the station and the IPX socket: a second
// program of the same station is refused (Open Socket FFh); abstract names
// belong to the network namespace, as the computer does.
//
// The datagrams wait in an inbox, which keeps only those of a game packet's
// size from another computer's station or this one's.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "pc/ipx/inbox.h"
#include "pc/machine/network.h"

namespace pc {
namespace {

constexpr std::size_t packet_size = 82;

class LanLink : public IpxLink {
public:
    explicit LanLink(const LanOptions& o) : o_(o) {
        find_addresses();
        tx_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        int on = 1;
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = o_.loopback_only ? htonl(INADDR_LOOPBACK) : htonl(INADDR_ANY);
        socklen_t len = sizeof any;
        if (tx_ < 0 || ::setsockopt(tx_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
            ::bind(tx_, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0 ||
            ::getsockname(tx_, reinterpret_cast<sockaddr*>(&any), &len) != 0)
            std::fprintf(stderr, "machine: IPX over UDP: no socket to send from (%s)\n", std::strerror(errno));
        const std::uint32_t ip = ntohl(address_);
        const std::uint16_t port = ntohs(any.sin_port);
        node_ = {byte(ip >> 24), byte(ip >> 16), byte(ip >> 8), byte(ip), byte(port >> 8), byte(port)};
        rng_ = ip ^ port * 2654435761u ^ unsigned(o_.station);
        if (!rng_) rng_ = 1;
    }

    ~LanLink() override {
        // the program only says "Socket Already Open": name the way out, after it
        if (station_taken_)
            std::fprintf(stderr, "machine: station %d of this computer is taken: give this program another --station\n",
                         o_.station);
        inbox_.reset();  // its thread reads rx_
        for (int fd : {tx_, rx_})
            if (fd >= 0) ::close(fd);
        for (auto& [socket, fd] : claims_) ::close(fd);
    }

    ipx_node node() override { return node_; }

    bool claim(word socket) override {
        if (claims_.count(socket)) return false;
        int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        // abstract: a leading zero byte, gone with the program
        const int n = std::snprintf(a.sun_path + 1, sizeof a.sun_path - 1, "brumelt-ipx/%u/%d/%02X%02X",
                                    unsigned(o_.port), o_.station, socket & 0xFF, socket >> 8);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n)) != 0) {
            station_taken_ = station_taken_ || errno == EADDRINUSE;
            ::close(fd);
            return false;
        }
        claims_[socket] = fd;
        listen_once();
        return true;
    }

    void release(word socket) override {
        auto it = claims_.find(socket);
        if (it == claims_.end()) return;
        ::close(it->second);
        claims_.erase(it);
    }

    void send(const byte* packet, std::size_t size) override {
        if (tx_ < 0) return;
        for (const sockaddr_in& to : destinations_)
            (void)::sendto(tx_, packet, size, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }

    void receive(std::vector<datagram>& out) override { inbox_->take(out); }

private:
    void find_addresses() {
        address_ = htonl(INADDR_LOOPBACK);
        destinations_.clear();
        sockaddr_in lo{};
        lo.sin_family = AF_INET;
        lo.sin_port = htons(o_.port);
        lo.sin_addr.s_addr = htonl(0x7FFFFFFF);  // 127.255.255.255
        destinations_.push_back(lo);
        if (o_.loopback_only) return;
        ifaddrs* list = nullptr;
        if (::getifaddrs(&list) != 0) return;
        bool chosen = false;
        for (ifaddrs* i = list; i; i = i->ifa_next) {
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
            if (i->ifa_flags & IFF_LOOPBACK) continue;
            const in_addr_t a = reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
            own_.push_back(a);
            if (!(i->ifa_flags & IFF_BROADCAST) || !i->ifa_broadaddr) continue;
            if (!chosen) address_ = a, chosen = true;
            sockaddr_in b{};
            b.sin_family = AF_INET;
            b.sin_port = htons(o_.port);
            b.sin_addr = reinterpret_cast<sockaddr_in*>(i->ifa_broadaddr)->sin_addr;
            destinations_.push_back(b);
        }
        ::freeifaddrs(list);
    }

    // The shared port, the first time a socket is opened.
    void listen_once() {
        if (rx_ >= 0) return;
        rx_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        int on = 1;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(o_.port);
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        // room for a burst while the inbox's thread waits for a processor:
        // what does not fit is dropped by the kernel (which caps the size at
        // net.core.rmem_max), so a smaller buffer is no error
        const int burst_room = 1 << 20;
        if (rx_ >= 0) (void)::setsockopt(rx_, SOL_SOCKET, SO_RCVBUF, &burst_room, sizeof burst_room);
        if (rx_ < 0 || ::setsockopt(rx_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
            ::bind(rx_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            !inbox_->start(
                rx_, [this](const byte* d, std::size_t n, const sockaddr_in& from) { return accept(d, n, from); })) {
            std::fprintf(stderr, "machine: IPX over UDP: cannot listen on port %u (%s): nothing will arrive\n",
                         unsigned(o_.port), std::strerror(errno));
        }
    }

    // On the inbox's thread.
    bool accept(const byte* d, std::size_t n, const sockaddr_in& from) {
        if (n != packet_size) return false;
        if (from_this_computer(from.sin_addr.s_addr)) return false;
        if (o_.loopback_only && ntohl(from.sin_addr.s_addr) >> 24 != 127) return false;  // this computer alone
        if (!own_node(d + 22, from)) return false;
        return !(o_.loss_percent > 0 && int(next_random() % 100) < o_.loss_percent);
    }

    // A station's node is its address and port: a packet that claims
    // another's is dropped. This computer's stations come through the
    // loopback, with the address of their node's interface.
    static bool own_node(const byte* node, const sockaddr_in& from) {
        const std::uint32_t ip = ntohl(from.sin_addr.s_addr);
        const std::uint16_t port = ntohs(from.sin_port);
        const std::uint32_t claimed = std::uint32_t(node[0]) << 24 | node[1] << 16 | node[2] << 8 | node[3];
        return (claimed == ip || ip >> 24 == 127) && (node[4] << 8 | node[5]) == port;
    }

    bool from_this_computer(in_addr_t a) const {
        for (in_addr_t own : own_)
            if (own == a) return true;
        return false;
    }

    unsigned next_random() {
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 17;
        rng_ ^= rng_ << 5;
        return rng_;
    }

    LanOptions o_;
    in_addr_t address_ = 0;
    std::vector<in_addr_t> own_;
    std::vector<sockaddr_in> destinations_;
    ipx_node node_{};
    int tx_ = -1, rx_ = -1;
    std::map<word, int> claims_;
    bool station_taken_ = false;  // a claim met another program of this station
    unsigned rng_ = 1;            // the inbox's thread's alone
    std::unique_ptr<Inbox> inbox_ = std::make_unique<Inbox>();
};

}  // namespace

std::shared_ptr<IpxLink> lan_link(const LanOptions& options) { return std::make_shared<LanLink>(options); }

}  // namespace pc
