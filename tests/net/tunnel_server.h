// A small IPX tunnel server on the loopback, as the servers players run
// behave: a registration (an empty packet to the echo socket, node zero) is
// answered with the client's address as the server sees it; a broadcast
// goes to every other client, any other packet to the client it names.
// It can lose its first answers, or never answer, and hold what it
// forwards for a while, as a server far away does.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "pc/machine/network.h"
#include "pc/types.h"

class TunnelServer {
public:
    explicit TunnelServer(int lost_answers = 0, bool answers = true, int delay_ms = 0)
        : lost_(lost_answers), answers_(answers), delay_(delay_ms) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            throw std::system_error(errno, std::generic_category(), "tunnel server");
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~TunnelServer() { stop(); }
    // Gone: its port closed.
    void stop() {
        if (fd_ < 0) return;
        done_ = true;
        thread_.join();
        ::close(fd_);
        fd_ = -1;
    }
    word port() const { return port_; }
    // A tunnel link's options for this server.
    pc::TunnelOptions options(int keepalive_ms = 5000) const {
        pc::TunnelOptions o;
        o.host = "127.0.0.1";
        o.port = port_;
        o.keepalive_ms = keepalive_ms;
        return o;
    }
    // From now on it answers a registration with this node instead.
    void give(const std::array<byte, 6>& node) {
        std::lock_guard<std::mutex> l(m_);
        given_ = node;
        imposed_ = true;
    }
    int registrations() const { return registrations_; }
    // Empty packets to the echo socket of a client, forwarded as any other.
    int echoes() const { return echoes_; }

    // A ping to the echo socket of every client, as some servers send.
    void ping() {
        std::lock_guard<std::mutex> l(m_);
        for (const sockaddr_in& c : clients_) {
            byte p[30] = {0xFF, 0xFF, 0, 30};
            p[17] = p[29] = 2;
            std::memset(p + 10, 0xFF, 6);
            ::sendto(fd_, p, sizeof p, 0, reinterpret_cast<const sockaddr*>(&c), sizeof c);
        }
    }

private:
    static void write_node(byte* at, const sockaddr_in& a) {
        std::memcpy(at, &a.sin_addr.s_addr, 4);
        std::memcpy(at + 4, &a.sin_port, 2);
    }
    static bool same_node(const byte* n, const sockaddr_in& a) {
        byte b[6];
        write_node(b, a);
        return std::memcmp(n, b, 6) == 0;
    }

    void serve() {
        byte b[2048];
        while (!done_) {
            send_what_is_due();
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, delay_.count() > 0 ? 1 : 50) <= 0) continue;
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(fd_, b, sizeof b, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 30) continue;
            static const byte zero[6] = {};
            std::lock_guard<std::mutex> l(m_);
            if (n == 30 && b[16] == 0 && b[17] == 2 && std::memcmp(b + 10, zero, 6) == 0) {
                ++registrations_;
                if (!answers_ || lost_-- > 0) continue;
                clients_.push_back(from);
                byte r[30] = {0xFF, 0xFF, 0, 30};
                write_node(r + 10, from);
                if (imposed_) std::memcpy(r + 10, given_.data(), 6);
                r[17] = 2;
                r[21] = 1;  // the server's network
                sockaddr_in own{};
                socklen_t l2 = sizeof own;
                ::getsockname(fd_, reinterpret_cast<sockaddr*>(&own), &l2);
                write_node(r + 22, own);
                r[29] = 2;
                ::sendto(fd_, r, sizeof r, 0, reinterpret_cast<sockaddr*>(&from), sizeof from);
                continue;
            }
            if (n == 30 && b[16] == 0 && b[17] == 2) ++echoes_;
            const bool all_ = b[10] == 0xFF && b[11] == 0xFF && b[12] == 0xFF && b[13] == 0xFF;
            for (const sockaddr_in& c : clients_) {
                if (all_ ? same_node(b + 22, c) : !same_node(b + 10, c)) continue;
                due_.push_back({std::chrono::steady_clock::now() + delay_, c, std::vector<byte>(b, b + n)});
            }
        }
    }

    void send_what_is_due() {
        const auto now_ = std::chrono::steady_clock::now();
        while (!due_.empty() && due_.front().when <= now_) {
            const Due& d = due_.front();
            ::sendto(fd_, d.packet_of.data(), d.packet_of.size(), 0, reinterpret_cast<const sockaddr*>(&d.a),
                     sizeof d.a);
            due_.pop_front();
        }
    }

    int fd_ = -1;
    word port_ = 0;
    int lost_;
    bool answers_;
    std::chrono::milliseconds delay_;
    std::array<byte, 6> given_{};
    bool imposed_ = false;
    struct Due {
        std::chrono::steady_clock::time_point when;
        sockaddr_in a;
        std::vector<byte> packet_of;
    };
    std::deque<Due> due_;  // forwarded packets, in the order they are due
    std::atomic<bool> done_{false};
    std::atomic<int> registrations_{0};
    std::atomic<int> echoes_{0};
    std::mutex m_;
    std::vector<sockaddr_in> clients_;
    std::thread thread_;
};
