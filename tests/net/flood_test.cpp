// Well-formed records at full speed from another computer, from one socket
// or from many: every hit a player sends is still taken by its target, and
// the frames keep their pace.
#include "real_stations.h"

namespace {

class Flood : public Lan, public ::testing::WithParamInterface<int> {
protected:
    // Game records, each with the node of the socket it leaves from, from
    // 'sockets' sockets of computer 10.213.0.<host_number> in turn.
    void flood_with_records(const std::string& ns, int host_number, int sockets, double start_s, double seconds) {
        in_namespace(ns, [this, host_number, sockets, start_s, seconds] {
            const std::string ip = "10.213.0." + std::to_string(host_number);
            std::vector<int> s;
            std::vector<word> ports;
            for (int i = 0; i < sockets; ++i) {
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
            std::this_thread::sleep_for(std::chrono::duration<double>(start_s));
            const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            long n = 0;
            byte b[82];
            while (!done && std::chrono::steady_clock::now() < end && n < 20000000) {
                const int k = int(n % sockets);
                std::memset(b, 0, 30);
                b[0] = b[1] = 0xFF;
                b[3] = 82;
                std::memset(b + 10, 0xFF, 6);
                b[16] = b[28] = 0x34;
                b[17] = b[29] = 0x12;
                b[22] = 10, b[23] = 213, b[24] = 0, b[25] = byte(host_number);
                b[26] = byte(ports[k] >> 8), b[27] = byte(ports[k]);
                joueur j{};
                initjoueur(&j);
                std::memcpy(j.nom, "FLOOD", 6);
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
            junk_sent = n;
            for (int fd : s) ::close(fd);
        });
    }

    // Every hit on a station that the listener heard, against the target's
    // log of what its program took.
    void every_hit_taken() {
        std::map<int, std::set<std::string>> taken;  // by the target's number
        std::map<std::string, int> number_of;
        for (auto& [name, v] : seen) number_of[name] = v.records.back().num_joueur;
        for (const Station& st : played)
            for (const Line& l : read_log(st.log))
                if (l.type == 'U') taken[number_of[st.name]].insert(l.digest);
        for (auto& [name, v] : seen) {
            int shots = 0, arrives = 0;
            std::ostringstream lost;  // which records, of how many
            for (std::size_t i = 0; i < v.records.size(); ++i) {
                const joueur& j = v.records[i];
                // a shot at an animal the flood made up hits no station
                if (!j.present || !taken.count(j.perso) || j.pts != 10) continue;
                ++shots;
                if (taken[j.perso].count(v.digests[i]))
                    ++arrives;
                else
                    lost << " " << i << "/" << v.records.size();
            }
            std::printf("%s: %d of its %d hits taken by their target\n", name.c_str(), arrives, shots);
            EXPECT_GE(shots, 25) << name;
            EXPECT_EQ(arrives, shots) << name << ": not taken:" << lost.str();
        }
    }
};

// From one socket and from 64: the senders of the flood outnumber the
// players, or send all they can from one node.
TEST_P(Flood, EveryHitIsTakenUnderAFloodOfRecords) {
    const int sockets = GetParam();
    flood_with_records(add_computer("flood", 200), 200, sockets, in_match(1) - 0.5, 17.0 - in_match(1));
    match(2, 17.0, "two stations under a flood of records from " + std::to_string(sockets) + " sockets", 0, false);
    every_hit_taken();
}

INSTANTIATE_TEST_SUITE_P(Sockets, Flood, ::testing::Values(1, 64));

}  // namespace
