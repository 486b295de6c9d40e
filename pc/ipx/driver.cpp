// The machine's IPX driver: the functions a DOS IPX driver answers at its far
// entry point, working on the program's event control blocks and fragments
// in conventional memory as such a driver does, over the link of
// pc/machine/network.h.
//
// Functions (BX): 00h Open Socket (AL longevity, DX socket; AL 00h, FEh
// table full, FFh already open, DX the socket), 01h Close Socket (DX),
// 03h Send Packet (ES:SI ECB), 04h Listen For Packet (ES:SI ECB; AL 00h,
// FFh no such socket), 09h Get Internetwork Address (ES:SI 10 bytes),
// 0Ah Relinquish Control, 1Ah Get Maximum Packet Size (AX). Others return
// as they came.
//
// Time: the driver works at interrupt time, which on this machine is every
// wait of its clock (and Relinquish Control). A send takes the packet from
// the fragments at once and hands it to the link; its block stays in use
// (FFh) until the next interrupt time, when it completes with code 00h. A
// received packet fills the oldest posted listen block of its socket, code
// 00h (FDh when the fragments are too small; what fits is written), the
// immediate address the sender's node, and the in-use byte goes to 0 last.
// A packet that finds no posted block waits, as in a network card's
// buffer, among the newest few of its sender, until the next frame ends.
// The waiting packets are handed out one of each sender in turn, the
// senders that sent least in the last frames first, so that a station
// sending at full speed, from one node or from many, cannot take the
// blocks that the steady senders need.
// A sender of more than a few packets a frame fills blocks only when the
// program relinquishes control, which it does just before it looks at
// them: the blocks it has posted stay free for the steady senders until
// then.
// The station hears its own broadcasts, as on an IPX network: the driver
// hands each packet it sent to its own listen blocks at the next interrupt
// time, after what came from the network, so that it only takes a block no
// other station's packet needed.
//
// What the driver takes from the link: only datagrams of exactly one game
// packet, 82 bytes (30-byte header and a 52-byte record), whose length field
// says 82, addressed to network 0 and to every station or this one, on a
// socket this program has open, from another node (a packet from the network
// that claims this station's node is dropped: this station's own come back
// inside the driver). Everything else is dropped here, so that nothing a peer
// sends reaches the program otherwise.
#include "pc/ipx/driver.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "files/files.h"
#include "pc/dos.h"
#include "pc/internal/clock.h"
#include "pc/internal/conventional.h"
#include "pc/ipx/fair_queue.h"
#include "pc/ipx/registration.h"
#include "pc/machine/machine.h"
#include "pc/machine/network.h"

namespace pc {
namespace {

constexpr std::size_t packet_size = 82;  // the one packet of the game
constexpr std::size_t header_size = 30;
constexpr word max_packet = 576;  // what an IPX network guarantees
constexpr std::size_t max_sockets = 20;
constexpr int max_fragments = 16;

// In-use values of a DOS IPX driver.
constexpr byte inuse_sending = 0xFF, inuse_listening = 0xFE;
// Completion codes.
constexpr byte cc_ok = 0x00, cc_cancelled = 0xFC, cc_overflow = 0xFD, cc_no_socket = 0xFF;

// Event control block offsets.
enum : dword {
    ecb_inuse = 8,
    ecb_cc = 9,
    ecb_socket = 10,
    ecb_immedaddr = 28,
    ecb_fragcount = 34,
    ecb_fragments = 36,  // 6 bytes each: far pointer (offset, segment), size
};

struct Socket {
    std::deque<dword> listening;  // linear addresses of posted blocks, oldest first
};

struct Driver {
    std::shared_ptr<IpxLink> link;
    bool started = false;  // the link came up at the first installation check
    ipx_node node{};
    std::map<word, Socket> sockets;  // by the socket's two-byte image
    std::vector<dword> sending;
    std::vector<datagram> arrived;
    FairQueue waiting;  // for a posted block
    std::uint64_t aged_at = 0;  // the frame of the last age()
    std::vector<datagram> echoes;  // this station's own, heard back
    word next_dynamic = 0;
    std::unique_ptr<files::Output> log;  // null: no log
    std::string log_path;
    // what each filled block holds, for the log: digest and source node
    std::map<dword, std::pair<std::uint64_t, ipx_node>> filled;
};

Driver drv;

dword ecb_address(const REGS* r, const SREGS* s) { return dword(s->es) * 16 + r->x.si; }
byte& at(dword a) { return *linear(a); }
word get16(dword a) { return word(at(a) | at(a + 1) << 8); }
dword far_linear(dword a) { return dword(get16(a + 2)) * 16 + get16(a); }

struct Fragment {
    dword start;
    word size;
};

std::vector<Fragment> fragments(dword ecb) {
    std::vector<Fragment> f;
    const int n = std::min<int>(get16(ecb + ecb_fragcount), max_fragments);
    for (int i = 0; i < n; ++i) {
        const dword d = ecb + ecb_fragments + 6 * dword(i);
        f.push_back({far_linear(d), get16(d + 4)});
    }
    return f;
}

// Copies between a flat packet and the fragments; returns the bytes moved.
std::size_t scatter(const std::vector<Fragment>& f, const byte* data, std::size_t size) {
    std::size_t done = 0;
    for (const Fragment& g : f)
        for (dword i = 0; i < g.size && done < size; ++i) at(g.start + i) = data[done++];
    return done;
}

datagram gather(const std::vector<Fragment>& f) {
    datagram d;
    for (const Fragment& g : f)
        for (dword i = 0; i < g.size && d.size() <= max_packet; ++i) d.push_back(at(g.start + i));
    return d;
}

std::uint64_t digest(const byte* p, std::size_t n) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::uint64_t real_ns() {
    return std::uint64_t(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

__attribute__((format(printf, 1, 2))) void log_line(const char* format, ...) {
    if (!drv.log) return;
    char line[128];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n > 0) drv.log->write(line, std::min(std::size_t(n), sizeof line - 1));
}

void log_used(dword ecb) {
    auto it = drv.filled.find(ecb);
    if (it == drv.filled.end()) return;
    log_line("U %llu %llu %016llx %s\n", (unsigned long long)real_ns(), (unsigned long long)frame_count(),
             (unsigned long long)it->second.first, node_hex(it->second.second).c_str());
    drv.filled.erase(it);
}

bool for_us(const datagram& d) {
    if (d.size() != packet_size) return false;
    if ((d[2] << 8 | d[3]) != packet_size) return false;  // length, high byte first
    for (int i = 6; i < 10; ++i)
        if (d[i] != 0) return false;  // destination network: this one
    bool every = true, mine = true;
    for (int i = 0; i < 6; ++i) {
        every = every && d[10 + i] == 0xFF;
        mine = mine && d[10 + i] == drv.node[i];
    }
    if (!every && !mine) return false;
    bool from_me = true;
    for (int i = 0; i < 6; ++i) from_me = from_me && d[22 + i] == drv.node[i];
    return !from_me;  // our own broadcasts do not come back
}

// False when the packet's socket has no posted block: it may wait for one.
bool deliver(const datagram& d) {
    auto s = drv.sockets.find(word(d[16] | d[17] << 8));
    if (s == drv.sockets.end()) return true;  // closed since: dropped
    if (s->second.listening.empty()) return false;
    const dword ecb = s->second.listening.front();
    s->second.listening.pop_front();
    const std::size_t written = scatter(fragments(ecb), d.data(), d.size());
    at(ecb + ecb_cc) = written == d.size() ? cc_ok : cc_overflow;
    for (int i = 0; i < 6; ++i) at(ecb + ecb_immedaddr + i) = d[22 + i];
    ipx_node from;
    std::copy(d.begin() + 22, d.begin() + 28, from.begin());
    drv.filled[ecb] = {digest(d.data(), d.size()), from};
    at(ecb + ecb_inuse) = 0;  // last: the block is the program's again
    return true;
}

void cancel_listens(Socket& s) {
    for (dword ecb : s.listening) {
        at(ecb + ecb_cc) = cc_cancelled;
        at(ecb + ecb_inuse) = 0;
    }
    s.listening.clear();
}

void open_socket(REGS* r) {
    word socket = r->x.dx;
    if (socket == 0) {  // a dynamic socket, 4000h upward in network order
        do {
            const word n = word(0x4000 + drv.next_dynamic++ % 0x4000);
            socket = word(n >> 8 | (n & 0xFF) << 8);
        } while (drv.sockets.count(socket));
    }
    if (drv.sockets.count(socket)) {
        r->h.al = 0xFF;
        return;
    }
    if (drv.sockets.size() >= max_sockets) {
        r->h.al = 0xFE;
        return;
    }
    if (!drv.link->claim(socket)) {  // another program of this station has it
        r->h.al = 0xFF;
        return;
    }
    drv.sockets[socket];
    r->x.dx = socket;
    r->h.al = 0x00;
}

void close_socket(REGS* r) {
    auto s = drv.sockets.find(r->x.dx);
    if (s == drv.sockets.end()) return;
    cancel_listens(s->second);
    drv.link->release(s->first);
    drv.sockets.erase(s);
}

void listen(REGS* r, SREGS* s) {
    const dword ecb = ecb_address(r, s);
    log_used(ecb);
    auto sock = drv.sockets.find(get16(ecb + ecb_socket));
    if (sock == drv.sockets.end()) {
        at(ecb + ecb_cc) = cc_no_socket;
        at(ecb + ecb_inuse) = 0;
        r->h.al = 0xFF;
        return;
    }
    for (dword posted : sock->second.listening)
        if (posted == ecb) {  // posted twice: it stays posted once
            r->h.al = 0x00;
            return;
        }
    at(ecb + ecb_inuse) = inuse_listening;
    sock->second.listening.push_back(ecb);
    r->h.al = 0x00;
}

void send(REGS* r, SREGS* s) {
    const dword ecb = ecb_address(r, s);
    if (at(ecb + ecb_inuse) != 0) return;  // still the driver's: not taken twice
    const word socket = get16(ecb + ecb_socket);
    const std::vector<Fragment> f = fragments(ecb);
    datagram p = gather(f);
    byte cc = cc_ok;
    if (!drv.sockets.count(socket))
        cc = cc_no_socket;
    else if (p.size() < header_size || p.size() > max_packet)
        cc = cc_overflow;
    if (cc != cc_ok) {
        at(ecb + ecb_cc) = cc;
        at(ecb + ecb_inuse) = 0;
        return;
    }
    // What the driver fills: no checksum (FFFFh), the length high byte first,
    // transport control 0, the source network, node and socket.
    p[0] = p[1] = 0xFF;
    p[2] = byte(p.size() >> 8);
    p[3] = byte(p.size());
    p[4] = 0;
    for (int i = 18; i < 22; ++i) p[i] = 0;
    for (int i = 0; i < 6; ++i) p[22 + i] = drv.node[i];
    p[28] = byte(socket);
    p[29] = byte(socket >> 8);
    scatter(f, p.data(), header_size);
    drv.link->send(p.data(), p.size());
    if (p.size() == packet_size && std::all_of(p.begin() + 10, p.begin() + 16, [](byte b) { return b == 0xFF; }))
        drv.echoes.push_back(p);
    log_line("S %llu %llu %016llx\n", (unsigned long long)real_ns(), (unsigned long long)frame_count(),
             (unsigned long long)digest(p.data(), p.size()));
    at(ecb + ecb_inuse) = inuse_sending;
    drv.sending.push_back(ecb);
}

void get_address(REGS* r, SREGS* s) {
    const dword a = ecb_address(r, s);
    for (int i = 0; i < 4; ++i) at(a + i) = 0;
    for (int i = 0; i < 6; ++i) at(a + 4 + i) = drv.node[i];
}

}  // namespace

bool ipx_running = false;

bool ipx_installed() { return drv.link != nullptr; }

bool ipx_installation_check() {
    if (!drv.link) return false;
    if (drv.started) return true;
    std::string why;
    if (!drv.link->start(why)) {
        dos::printf("%s\n", why.c_str());
        drv.link = nullptr;
        return false;
    }
    drv.started = true;
    ipx_running = true;
    drv.node = drv.link->node();
    return true;
}

namespace {

void service(bool relinquished) {
    // before the first installation check the link is not up: nothing to do
    // on the many waits of a program that never asks for the driver
    if (!drv.link || !drv.started) return;
    for (dword ecb : drv.sending) {
        at(ecb + ecb_cc) = cc_ok;
        at(ecb + ecb_inuse) = 0;
    }
    drv.sending.clear();
    drv.arrived.clear();
    drv.link->receive(drv.arrived);
    for (datagram& d : drv.arrived)
        if (for_us(d) && drv.sockets.count(word(d[16] | d[17] << 8))) drv.waiting.push(std::move(d), frame_count());
    if (frame_count() != drv.aged_at) {
        drv.waiting.age(frame_count());
        drv.aged_at = frame_count();
    }
    drv.waiting.hand_out(frame_count(), !relinquished, deliver);
    // what no posted block takes now is not heard later
    for (const datagram& d : drv.echoes) deliver(d);
    drv.echoes.clear();
}

}  // namespace

void ipx_interrupt() { service(false); }

void ipx_entry(REGS* r, SREGS* s) {
    if (!drv.link) return;
    switch (r->x.bx) {
    case 0x00: return open_socket(r);
    case 0x01: return close_socket(r);
    case 0x03: return send(r, s);
    case 0x04: return listen(r, s);
    case 0x09: return get_address(r, s);
    case 0x0A: return service(true);
    case 0x1A: r->x.ax = max_packet; return;
    default: return;
    }
}

void ipx_reset() {
    if (drv.link)
        for (auto& [socket, s] : drv.sockets) drv.link->release(socket);
    auto log = std::move(drv.log);
    std::string path = drv.log_path;
    drv = Driver{};
    ipx_running = false;
    drv.log = std::move(log);  // the log outlives a power cycle
    drv.log_path = path;
}

void ipx_install(std::shared_ptr<IpxLink> link) {
    ipx_reset();
    drv.link = std::move(link);
}

bool ipx_log_to(const std::string& path) {
    bool ok = true;
    if (drv.log && !drv.log->commit()) {
        std::fprintf(stderr, "machine: cannot write %s: %s\n", drv.log_path.c_str(), drv.log->error().c_str());
        ok = false;
    }
    drv.log = nullptr;
    drv.log_path = path;
    if (path.empty()) return ok;
    drv.log = std::make_unique<files::Output>(path);
    if (!drv.log->failed()) return ok;
    std::fprintf(stderr, "machine: cannot write %s: %s\n", path.c_str(), drv.log->error().c_str());
    drv.log = nullptr;
    return false;
}

}  // namespace pc
