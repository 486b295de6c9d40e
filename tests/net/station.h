// The network program on the machine, on a virtual network with other
// stations that the test plays at every retrace: each sends the record it is
// given, and the packets the program sends are kept frame by frame.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/joueur.h"
#include "net/brumnet.h"
#include "net/lobby.h"
#include "net/ipx.h"
#include "net/reseau.h"
#include "pc/dos.h"
#include "pc/machine/host.h"
#include "pc/machine/machine.h"
#include "pc/machine/network.h"

inline const pc::ipx_node local_node{0x02, 0, 0, 0, 0, 0x01};

// One game packet as a station's driver sends it.
inline pc::datagram packet_of(const joueur& j, const pc::ipx_node& from) {
    pc::datagram p(82, 0);
    p[0] = p[1] = 0xFF;
    p[3] = 82;
    for (int i = 10; i < 16; ++i) p[i] = 0xFF;
    p[16] = p[28] = 0x34;
    p[17] = p[29] = 0x12;
    std::copy(from.begin(), from.end(), p.begin() + 22);
    std::memcpy(p.data() + 30, &j, sizeof j);
    return p;
}

// What a link hands over within a second, real time.
inline std::vector<pc::datagram> gather(pc::IpxLink& l, std::size_t how_many) {
    std::vector<pc::datagram> received;
    for (int i = 0; i < 100 && received.size() < how_many; ++i) {
        l.receive(received);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return received;
}

inline joueur record_of(const pc::datagram& p) {
    joueur j;
    std::memcpy(&j, p.data() + 30, sizeof j);
    return j;
}

inline joueur named_player(const char* name, byte num, byte typspr = 0, byte position = 0) {
    joueur j{};
    initjoueur(&j);
    std::memcpy(j.nom, name, std::min(std::strlen(name) + 1, sizeof j.nom));
    j.num_joueur = num;
    j.typspr = typspr;
    j.position = position;
    j.present = 1;
    j.sy = -30;
    return j;
}

class OnNetwork : public ::testing::Test, public pc::Host {
public:
    struct Pair {
        std::shared_ptr<pc::IpxLink> link;
        pc::ipx_node node;
        joueur rec;
        bool sends = true;  // sends rec at every retrace
    };
    struct Sent {
        std::uint64_t frame;
        joueur rec;
    };

    pc::VirtualNetwork net;
    std::shared_ptr<pc::IpxLink> own;
    std::deque<Pair> pairs;                 // references stay good as more are added
    std::shared_ptr<pc::IpxLink> listener;  // a station that only listens
    std::vector<Sent> sent;                 // what the program sent, frame by frame
    std::function<void(std::uint64_t)> on_every_frame;
    // Typed one at a time, each when the program has read the one before.
    std::deque<std::pair<byte, byte>> typed;
    std::uint64_t frame_limit = 20000;  // frames, then the machine stops (status 124)

    void SetUp() override {
        pc::set_host(this);
        pc::reset();
        pc::set_data_dir(BRUMELT_DATA_DIR);
        pc::set_cwd("C:\\PCX");
        pc::set_calendar_start(1000000);
        ipxentry = 0;
        nbplayer = 1;
        own = net.station(local_node);
        listener = net.station({0x02, 0, 0, 0, 0, 0xEE});
        pc::ipx_install(own);
    }
    void TearDown() override {
        pc::reset();
        pc::set_host(nullptr);
    }

    Pair& add_peer(const joueur& rec) {
        const pc::ipx_node n{0x02, 0, 0, 0, 0, byte(0x10 + pairs.size())};
        pairs.push_back({net.station(n), n, rec});
        return pairs.back();
    }

    void retrace(std::uint64_t frame) override {
        std::vector<pc::datagram> received;
        listener->receive(received);
        for (const pc::datagram& d : received)
            if (d.size() == 82 && std::equal(local_node.begin(), local_node.end(), d.begin() + 22))
                sent.push_back({frame, record_of(d)});
        for (Pair& p : pairs) {
            received.clear();
            p.link->receive(received);
        }
        if (!typed.empty() && buffer_empty()) {
            pc::key_push(typed.front().first, typed.front().second);
            typed.pop_front();
        }
        if (on_every_frame) on_every_frame(frame);
        for (Pair& p : pairs)
            if (p.sends) {
                const pc::datagram d = packet_of(p.rec, p.node);
                p.link->send(d.data(), d.size());
            }
        if (frame >= frame_limit) throw pc::ProgramExit{124};
    }

    static bool buffer_empty() {
        auto word_at = [](word off) { return MK_FP(0x40, off)[0] | MK_FP(0x40, off)[1] << 8; };
        return word_at(0x1A) == word_at(0x1C);  // the BIOS type-ahead buffer's head and tail
    }

    // The names of the records the program takes within a second, with what
    // comes 50 ms after the first.
    static std::vector<std::string> names_taken() {
        std::vector<std::string> taken;
        const auto take = [&] { recoit([&](const joueur& r) { taken.push_back(r.nom); }); };
        for (int i = 0; i < 100 && taken.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            take();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        take();
        return taken;
    }

    // The whole program; its exit status.
    int run_program() {
        try {
            char program[] = "brumnet";
            char* argv[] = {program, nullptr};
            return brumnet_main(1, argv);
        } catch (const pc::ProgramExit& e) {
            return e.code;
        }
    }

    void type_keys(const std::string& keys) {
        for (char c : keys) typed.push_back({byte(c), 0});
    }
    // The start-up key, then a name, Enter, Enter.
    void join_game(const std::string& name) { type_keys(" " + name + "\r\r"); }

    // The records the program sent in the match (the first one with its
    // view moving: sy -28).
    std::vector<Sent> match() const {
        std::vector<Sent> m;
        for (const Sent& e : sent)
            if (!m.empty() || e.rec.sy == -28) m.push_back(e);
        return m;
    }
};
