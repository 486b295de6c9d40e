// The IPX driver through an IPX-over-UDP tunnel server, as players of old
// IPX games run them: every packet is one datagram to the server, which
// hands broadcasts to its other clients. The client registers with an
// empty packet to the echo socket and takes the node the server gives
// (the address and port it sees); it tries three times, a second each. A
// node no station can have (a broadcast, all zero) is refused. Every few
// seconds while the link is up a keepalive goes to the server, which sends
// it back, so that the routers on the way keep the server's packets coming.
//
// Only the server is listened to, and of what it sends only datagrams of
// a game packet's size go on to the driver (its pings and registrations
// answers do not).
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>

#include "pc/ipx/inbox.h"
#include "pc/ipx/registration.h"
#include "pc/machine/network.h"

namespace pc {
namespace {

constexpr std::size_t packet_size = 82;
constexpr int tries = 3;
constexpr int answer_ms = 1000;

class TunnelLink : public IpxLink {
public:
    explicit TunnelLink(TunnelOptions o) : o_(std::move(o)) {}

    ~TunnelLink() override {
        inbox_.reset();  // its thread reads fd_
        if (fd_ >= 0) ::close(fd_);
    }

    bool start(std::string& why) override {
        const std::string server = o_.host + ":" + std::to_string(o_.port);
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        if (const int e = ::getaddrinfo(o_.host.c_str(), nullptr, &hints, &found); e != 0 || !found) {
            why = "IPX tunnel: cannot find the server " + o_.host + " (" + ::gai_strerror(e) + ")";
            return false;
        }
        server_ = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
        server_.sin_port = htons(o_.port);
        ::freeaddrinfo(found);
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            why = std::string("IPX tunnel: no socket (") + std::strerror(errno) + ")";
            return false;
        }
        for (int t = 0; t < tries; ++t) {
            to_server(registration());
            switch (answer()) {
            case Answer::node:
                inbox_->every(o_.keepalive_ms, [this] { to_server(keepalive(node_)); });
                return inbox_->start(fd_, [this](const byte*, std::size_t n, const sockaddr_in& from) {
                    return n == packet_size && from_server(from);
                });
            case Answer::bad_node:
                why = "IPX tunnel: the server " + server + " gave the node " + node_hex(node_) +
                      ", which no station can have";
                return false;
            case Answer::other: break;
            }
        }
        why = "IPX tunnel: no answer from the server " + server;
        return false;
    }

    ipx_node node() override { return node_; }
    bool claim(word socket) override { return claims_.insert(socket).second; }
    void release(word socket) override { claims_.erase(socket); }

    void send(const byte* packet, std::size_t size) override {
        if (fd_ >= 0)
            (void)::sendto(fd_, packet, size, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&server_),
                           sizeof server_);
    }

    void receive(std::vector<datagram>& out) override { inbox_->take(out); }

private:
    bool from_server(const sockaddr_in& from) const {
        return from.sin_addr.s_addr == server_.sin_addr.s_addr && from.sin_port == server_.sin_port;
    }

    void to_server(const std::array<byte, registration_size>& p) {
        (void)::sendto(fd_, p.data(), p.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&server_),
                       sizeof server_);
    }

    // The server's answer within a second (other: none).
    Answer answer() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer_ms);
        byte b[2048];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0) return Answer::other;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0) continue;
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(fd_, b, sizeof b, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0 || !from_server(from)) continue;
            const Answer a = read_answer(b, std::size_t(n), node_);
            if (a != Answer::other) return a;
        }
    }

    TunnelOptions o_;
    sockaddr_in server_{};
    int fd_ = -1;
    ipx_node node_{};
    std::set<word> claims_;
    std::unique_ptr<Inbox> inbox_ = std::make_unique<Inbox>();
};

}  // namespace

std::shared_ptr<IpxLink> tunnel_link(const TunnelOptions& options) { return std::make_shared<TunnelLink>(options); }

}  // namespace pc
