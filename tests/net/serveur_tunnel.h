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

#include "pc/types.h"

class ServeurTunnel {
public:
    explicit ServeurTunnel(int reponses_perdues = 0, bool repond = true, int retard_ms = 0)
        : perdues_(reponses_perdues), repond_(repond), retard_(retard_ms) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            throw std::system_error(errno, std::generic_category(), "tunnel server");
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        fil_ = std::thread([this] { sert(); });
    }
    ~ServeurTunnel() { arrete(); }
    // Gone: its port closed.
    void arrete() {
        if (fd_ < 0) return;
        fini_ = true;
        fil_.join();
        ::close(fd_);
        fd_ = -1;
    }
    word port() const { return port_; }
    // From now on it answers a registration with this node instead.
    void donne(const std::array<byte, 6>& noeud) {
        std::lock_guard<std::mutex> l(m_);
        donne_ = noeud;
        impose_ = true;
    }
    int inscriptions() const { return inscriptions_; }
    // Empty packets to the echo socket of a client, forwarded as any other.
    int echos() const { return echos_; }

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
    static void noeud(byte* at, const sockaddr_in& a) {
        std::memcpy(at, &a.sin_addr.s_addr, 4);
        std::memcpy(at + 4, &a.sin_port, 2);
    }
    static bool meme(const byte* n, const sockaddr_in& a) {
        byte b[6];
        noeud(b, a);
        return std::memcmp(n, b, 6) == 0;
    }

    void sert() {
        byte b[2048];
        while (!fini_) {
            envoie_les_dus();
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, retard_.count() > 0 ? 1 : 50) <= 0) continue;
            sockaddr_in de{};
            socklen_t len = sizeof de;
            const ssize_t n = ::recvfrom(fd_, b, sizeof b, 0, reinterpret_cast<sockaddr*>(&de), &len);
            if (n < 30) continue;
            static const byte zero[6] = {};
            std::lock_guard<std::mutex> l(m_);
            if (n == 30 && b[16] == 0 && b[17] == 2 && std::memcmp(b + 10, zero, 6) == 0) {
                ++inscriptions_;
                if (!repond_ || perdues_-- > 0) continue;
                clients_.push_back(de);
                byte r[30] = {0xFF, 0xFF, 0, 30};
                noeud(r + 10, de);
                if (impose_) std::memcpy(r + 10, donne_.data(), 6);
                r[17] = 2;
                r[21] = 1;  // the server's network
                sockaddr_in moi{};
                socklen_t l2 = sizeof moi;
                ::getsockname(fd_, reinterpret_cast<sockaddr*>(&moi), &l2);
                noeud(r + 22, moi);
                r[29] = 2;
                ::sendto(fd_, r, sizeof r, 0, reinterpret_cast<sockaddr*>(&de), sizeof de);
                continue;
            }
            if (n == 30 && b[16] == 0 && b[17] == 2) ++echos_;
            const bool tous = b[10] == 0xFF && b[11] == 0xFF && b[12] == 0xFF && b[13] == 0xFF;
            for (const sockaddr_in& c : clients_) {
                if (tous ? meme(b + 22, c) : !meme(b + 10, c)) continue;
                dus_.push_back({std::chrono::steady_clock::now() + retard_, c, std::vector<byte>(b, b + n)});
            }
        }
    }

    void envoie_les_dus() {
        const auto maintenant = std::chrono::steady_clock::now();
        while (!dus_.empty() && dus_.front().quand <= maintenant) {
            const Du& d = dus_.front();
            ::sendto(fd_, d.paquet.data(), d.paquet.size(), 0, reinterpret_cast<const sockaddr*>(&d.a), sizeof d.a);
            dus_.pop_front();
        }
    }

    int fd_ = -1;
    word port_ = 0;
    int perdues_;
    bool repond_;
    std::chrono::milliseconds retard_;
    std::array<byte, 6> donne_{};
    bool impose_ = false;
    struct Du {
        std::chrono::steady_clock::time_point quand;
        sockaddr_in a;
        std::vector<byte> paquet;
    };
    std::deque<Du> dus_;  // forwarded packets, in the order they are due
    std::atomic<bool> fini_{false};
    std::atomic<int> inscriptions_{0};
    std::atomic<int> echos_{0};
    std::mutex m_;
    std::vector<sockaddr_in> clients_;
    std::thread fil_;
};
