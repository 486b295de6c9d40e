// Well-formed records at full speed from another computer, from one socket
// or from many: every hit a player sends is still taken by its target, and
// the frames keep their pace.
#include "real_stations.h"

namespace {

class Inondation : public Lan, public ::testing::WithParamInterface<int> {
protected:
    // Game records, each with the node of the socket it leaves from, from
    // 'prises' sockets of computer 10.213.0.<hote> in turn.
    void inonde_de_records(const std::string& ns, int hote, int prises, double depart, double secondes) {
        dans(ns, [this, hote, prises, depart, secondes] {
            const std::string ip = "10.213.0." + std::to_string(hote);
            std::vector<int> s;
            std::vector<word> ports;
            for (int i = 0; i < prises; ++i) {
                const int fd = socket_udp(false);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_addr.s_addr = inet_addr(ip.c_str());
                socklen_t len = sizeof a;
                EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
                EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0) << std::strerror(errno);
                s.push_back(fd);
                ports.push_back(ntohs(a.sin_port));
            }
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            to.sin_addr.s_addr = inet_addr("10.213.0.255");
            std::mt19937 r(11);
            std::this_thread::sleep_for(std::chrono::duration<double>(depart));
            const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
            long n = 0;
            byte b[82];
            while (!fini && std::chrono::steady_clock::now() < fin && n < 20000000) {
                const int k = int(n % prises);
                std::memset(b, 0, 30);
                b[0] = b[1] = 0xFF;
                b[3] = 82;
                std::memset(b + 10, 0xFF, 6);
                b[16] = b[28] = 0x34;
                b[17] = b[29] = 0x12;
                b[22] = 10, b[23] = 213, b[24] = 0, b[25] = byte(hote);
                b[26] = byte(ports[k] >> 8), b[27] = byte(ports[k]);
                joueur j{};
                initjoueur(&j);
                std::memcpy(j.nom, "FLOT", 5);
                // players no station is: the real ones' animals stay where
                // they are, so that their shooters keep hitting them
                j.num_joueur = byte(2 + r() % 2);
                j.typspr = byte(r() % 4);
                j.position = byte(r() % 7);
                j.present = 1;
                j.x = word(r() % 320), j.y = word(r() % 200);
                j.sy = std::int16_t(-int(r() % 31));
                std::memcpy(b + 30, &j, sizeof j);
                ::sendto(s[k], b, sizeof b, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
                ++n;
            }
            envoyes = n;
            for (int fd : s) ::close(fd);
        });
    }

    // Every hit on a station that the listener heard, against the target's
    // log of what its program took.
    void chaque_coup_pris() {
        std::map<int, std::set<std::string>> pris;  // by the target's number
        std::map<std::string, int> numero;
        for (auto& [nom, v] : vus) numero[nom] = v.records.back().num_joueur;
        for (const Station& st : joues)
            for (const Ligne& l : lit_log(st.log))
                if (l.type == 'U') pris[numero[st.nom]].insert(l.digest);
        for (auto& [nom, v] : vus) {
            int envoyes_ = 0, arrives = 0;
            std::ostringstream perdus;  // which records, of how many
            for (std::size_t i = 0; i < v.records.size(); ++i) {
                const joueur& j = v.records[i];
                // a shot at an animal the flood made up hits no station
                if (!j.present || !pris.count(j.perso) || j.pts != 10) continue;
                ++envoyes_;
                if (pris[j.perso].count(v.digests[i]))
                    ++arrives;
                else
                    perdus << " " << i << "/" << v.records.size();
            }
            std::printf("%s: %d of its %d hits taken by their target\n", nom.c_str(), arrives, envoyes_);
            EXPECT_GE(envoyes_, 25) << nom;
            EXPECT_EQ(arrives, envoyes_) << nom << ": not taken:" << perdus.str();
        }
    }
};

// From one socket and from 64: the senders of the flood outnumber the
// players, or send all they can from one node.
TEST_P(Inondation, EveryHitIsTakenUnderAFloodOfRecords) {
    const int prises = GetParam();
    inonde_de_records(ordinateur("flot", 200), 200, prises, en_match(1) - 0.5, 17.0 - en_match(1));
    match(2, 17.0, "two stations under a flood of records from " + std::to_string(prises) + " sockets", 0, false);
    chaque_coup_pris();
}

INSTANTIATE_TEST_SUITE_P(Prises, Inondation, ::testing::Values(1, 64));

}  // namespace
