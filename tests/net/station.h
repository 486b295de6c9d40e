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
#include "pc/dos.h"
#include "pc/machine/host.h"
#include "pc/machine/machine.h"
#include "pc/machine/network.h"

inline const pc::ipx_node noeud_local{0x02, 0, 0, 0, 0, 0x01};

// One game packet as a station's driver sends it.
inline pc::datagram paquet(const joueur& j, const pc::ipx_node& de) {
    pc::datagram p(82, 0);
    p[0] = p[1] = 0xFF;
    p[3] = 82;
    for (int i = 10; i < 16; ++i) p[i] = 0xFF;
    p[16] = p[28] = 0x34;
    p[17] = p[29] = 0x12;
    std::copy(de.begin(), de.end(), p.begin() + 22);
    std::memcpy(p.data() + 30, &j, sizeof j);
    return p;
}

// What a link hands over within a second, real time.
inline std::vector<pc::datagram> attend(pc::IpxLink& l, std::size_t combien) {
    std::vector<pc::datagram> recu;
    for (int i = 0; i < 100 && recu.size() < combien; ++i) {
        l.receive(recu);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return recu;
}

inline joueur record_de(const pc::datagram& p) {
    joueur j;
    std::memcpy(&j, p.data() + 30, sizeof j);
    return j;
}

inline joueur joueur_nomme(const char* nom, byte num, byte typspr = 0, byte position = 0) {
    joueur j{};
    initjoueur(&j);
    std::memcpy(j.nom, nom, std::min(std::strlen(nom) + 1, sizeof j.nom));
    j.num_joueur = num;
    j.typspr = typspr;
    j.position = position;
    j.present = 1;
    j.sy = -30;
    return j;
}

class Reseau : public ::testing::Test, public pc::Host {
public:
    struct Pair {
        std::shared_ptr<pc::IpxLink> lien;
        pc::ipx_node noeud;
        joueur rec;
        bool emet = true;  // sends rec at every retrace
    };
    struct Envoi {
        std::uint64_t image;
        joueur rec;
    };

    pc::VirtualNetwork net;
    std::shared_ptr<pc::IpxLink> moi;
    std::deque<Pair> pairs;                // references stay good as more are added
    std::shared_ptr<pc::IpxLink> oreille;  // a station that only listens
    std::vector<Envoi> envois;             // what the program sent, frame by frame
    std::function<void(std::uint64_t)> a_chaque_image;
    // Typed one at a time, each when the program has read the one before.
    std::deque<std::pair<byte, byte>> clavier;
    std::uint64_t limite = 20000;  // frames, then the machine stops (status 124)

    void SetUp() override {
        pc::set_host(this);
        pc::reset();
        pc::set_data_dir(BRUMELT_DATA_DIR);
        pc::set_cwd("C:\\PCX");
        pc::set_calendar_start(1000000);
        ipxentry = 0;
        nbplayer = 1;
        moi = net.station(noeud_local);
        oreille = net.station({0x02, 0, 0, 0, 0, 0xEE});
        pc::ipx_install(moi);
    }
    void TearDown() override {
        pc::reset();
        pc::set_host(nullptr);
    }

    Pair& ajoute_pair(const joueur& rec) {
        const pc::ipx_node n{0x02, 0, 0, 0, 0, byte(0x10 + pairs.size())};
        pairs.push_back({net.station(n), n, rec});
        return pairs.back();
    }

    void retrace(std::uint64_t frame) override {
        std::vector<pc::datagram> recu;
        oreille->receive(recu);
        for (const pc::datagram& d : recu)
            if (d.size() == 82 && std::equal(noeud_local.begin(), noeud_local.end(), d.begin() + 22))
                envois.push_back({frame, record_de(d)});
        for (Pair& p : pairs) {
            recu.clear();
            p.lien->receive(recu);
        }
        if (!clavier.empty() && tampon_vide()) {
            pc::key_push(clavier.front().first, clavier.front().second);
            clavier.pop_front();
        }
        if (a_chaque_image) a_chaque_image(frame);
        for (Pair& p : pairs)
            if (p.emet) {
                const pc::datagram d = paquet(p.rec, p.noeud);
                p.lien->send(d.data(), d.size());
            }
        if (frame >= limite) throw pc::ProgramExit{124};
    }

    static bool tampon_vide() {
        auto mot = [](word off) { return MK_FP(0x40, off)[0] | MK_FP(0x40, off)[1] << 8; };
        return mot(0x1A) == mot(0x1C);  // the BIOS type-ahead buffer's head and tail
    }

    // The whole program; its exit status.
    int lance() {
        try {
            char nom[] = "brumnet";
            char* argv[] = {nom, nullptr};
            return brumnet_main(1, argv);
        } catch (const pc::ProgramExit& e) {
            return e.code;
        }
    }

    void tape(const std::string& touches) {
        for (char c : touches) clavier.push_back({byte(c), 0});
    }
    // The start-up key, then a name, Enter, Enter.
    void entree_partie(const std::string& nom) { tape(" " + nom + "\r\r"); }

    // The records the program sent in the match (the first one with its
    // view moving: sy -28).
    std::vector<Envoi> match() const {
        std::vector<Envoi> m;
        for (const Envoi& e : envois)
            if (!m.empty() || e.rec.sy == -28) m.push_back(e);
        return m;
    }
};
