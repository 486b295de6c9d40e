// A small IPX tunnel server on the loopback, as the servers players run
// behave: a registration (an empty packet to the echo socket, node zero) is
// answered with the client's address as the server sees it; a broadcast
// goes to every other client, any other packet to the client it names.
// It can lose its first answers, or never answer.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "pc/types.h"

class ServeurTunnel {
public:
    explicit ServeurTunnel(int reponses_perdues = 0, bool repond = true) : perdues_(reponses_perdues), repond_(repond) {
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
    int inscriptions() const { return inscriptions_; }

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
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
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
            const bool tous = b[10] == 0xFF && b[11] == 0xFF && b[12] == 0xFF && b[13] == 0xFF;
            for (const sockaddr_in& c : clients_) {
                if (tous ? meme(b + 22, c) : !meme(b + 10, c)) continue;
                ::sendto(fd_, b, std::size_t(n), 0, reinterpret_cast<const sockaddr*>(&c), sizeof c);
            }
        }
    }

    int fd_ = -1;
    word port_ = 0;
    int perdues_;
    bool repond_;
    std::atomic<bool> fini_{false};
    std::atomic<int> inscriptions_{0};
    std::mutex m_;
    std::vector<sockaddr_in> clients_;
    std::thread fil_;
};
