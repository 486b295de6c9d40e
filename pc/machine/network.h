// The network under the machine's IPX driver: what hosts and tests give the
// machine to carry its packets on. Programs never include this; they reach
// the driver through 2Fh/7A00h and its far entry point.
//
// The driver (pc/ipx/driver.cpp) does everything a DOS IPX driver does
// with the program's blocks and fragments; a link only moves whole
// packets. The links: the local network (UDP broadcasts, one packet a
// datagram), this computer alone (the same on the loopback broadcast only),
// a tunnel server on the internet, a room of a WebSocket relay, and a
// virtual network inside one process for deterministic tests.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/types.h"

namespace pc {

using ipx_node = std::array<byte, 6>;
using datagram = std::vector<byte>;

// One station's way onto a network.
class IpxLink {
public:
    virtual ~IpxLink() = default;
    // The station's node address; it is filled into every packet sent.
    virtual ipx_node node() = 0;
    // Brings the link up when a program first looks for the driver; false,
    // with the reason, when it cannot come up (the driver then is not
    // there). The node is known from then on.
    virtual bool start(std::string& why) {
        (void)why;
        return true;
    }
    // Takes the IPX socket (its two bytes as on the wire, first byte in the
    // low half) for this program; false when another program of the same
    // station holds it.
    virtual bool claim(word socket) = 0;
    virtual void release(word socket) = 0;
    // One packet, header filled, to every other station.
    virtual void send(const byte* packet, std::size_t size) = 0;
    // Appends what arrived since the last call, each sender's oldest first:
    // anything, from anyone; the driver sorts it out.
    virtual void receive(std::vector<datagram>& out) = 0;
};

// Installs the IPX driver on the link until the next reset (or null: no
// driver). The driver answers 2Fh/7A00h only while a link is installed.
void ipx_install(std::shared_ptr<IpxLink> link);
// Writes a line for every packet sent and every received packet that the
// program takes (the slot posted again), with the real monotonic clock in
// nanoseconds, the frame and an FNV-1a digest of the 82 bytes:
//   S <ns> <frame> <digest>
//   U <ns> <frame> <digest> <source node>
// Empty: no log. The log appears when the next call closes it; false when
// it (or the one closed) cannot be written, said on the terminal.
bool ipx_log_to(const std::string& path);

// The local network: every packet a UDP datagram of the packet alone, sent
// to the broadcast address of every IPv4 interface that has one and to the
// loopback broadcast (the other stations of this computer hear it there; a
// datagram from one of this computer's other addresses is dropped, so each
// arrives once). All stations listen on one UDP port, shared.
struct LanOptions {
    word port = 13330;           // the game's socket 3412h, read as a number
    int station = 0;             // stations of one computer: 0, 1, 2...
    bool loopback_only = false;  // this computer alone: no interface but lo
    int loss_percent = 0;        // test option: drop this share on receipt
};
std::shared_ptr<IpxLink> lan_link(const LanOptions& options);

// A tunnel server of IPX over UDP, as players of old IPX games run them
// (host name or address, port): every packet goes to the server, which hands
// broadcasts to its other clients; the node is the one the server gives.
struct TunnelOptions {
    std::string host;
    word port = 213;
    // A keepalive goes to the server this often, so that a router on the
    // way keeps its mapping open (they expire after some 30 s of silence):
    // an empty packet to this station's echo socket, which the server sends
    // back and the link drops.
    int keepalive_ms = 5000;
};
std::shared_ptr<IpxLink> tunnel_link(const TunnelOptions& options);

// A room of a WebSocket relay (ws://HOST:PORT/ipx/ROOM, or wss:// with TLS),
// as the players of old IPX games in web pages meet: the same packets as
// the tunnel servers', one binary message each; the node is the one the
// relay gives. A relay that goes away is said once on the standard error.
struct RelayOptions {
    bool tls = false;
    std::string host;
    word port = 80;
    std::string path;  // /ipx/ROOM
    int keepalive_ms = 5000;
};
std::shared_ptr<IpxLink> relay_link(const RelayOptions& options);

// A network inside this process: each station's packets reach every other
// station at its next look, in the order sent. Nothing is lost unless asked.
class VirtualNetwork {
public:
    VirtualNetwork();
    ~VirtualNetwork();
    // A station with this node address (a new one each call).
    std::shared_ptr<IpxLink> station(const ipx_node& node);
    // Drops one packet in 'every' for every receiver, deterministically
    // (0: none).
    void lose_one_in(int every);
    // Everything sent on the network so far, by everyone, in order.
    const std::vector<datagram>& traffic() const;

    struct Hub;

private:
    std::shared_ptr<Hub> hub_;
};

}  // namespace pc
