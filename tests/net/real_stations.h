// brumnet on a real network: stations in network namespaces of their own,
// joined by a bridge, each a headless brumnet paced in real time and played
// by an input script. A listener on the bridge reads every record; the
// drivers' logs give the delay from a record's broadcast to its use and the
// frame rate.
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/joueur.h"
#include "pc/machine/network.h"

namespace fs = std::filesystem;

namespace reel {

constexpr double hz = 70.086;
constexpr int port = 13330;
struct trou {
    int x, y;
};
constexpr trou trous[7] = {{250, 73}, {278, 152}, {180, 133}, {110, 81}, {17, 180}, {302, 24}, {150, 133}};

inline int frame(double seconds) { return int(std::lround(seconds * hz)); }

inline bool sh(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// What the listener heard of one player, in order, with the driver log's
// digest of each packet.
struct Vu {
    std::vector<joueur> records;
    std::vector<std::string> digests;
};

// The digest the drivers' logs give a packet (FNV-1a, 64 bits).
inline std::string digest_de(const byte* p, std::size_t n) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", (unsigned long long)h);
    return s;
}

class Stations : public ::testing::Test {
protected:
    std::string tunnel;  // host:port of a tunnel server; empty: the local network
    int relais = 0;      // or the port of a WebSocket relay on the loopback, for its room 'salle'
    std::string salle = "match";
    std::string url_relais(const std::string& s) const {
        return "ws://127.0.0.1:" + std::to_string(relais) + "/ipx/" + s;
    }
    std::string ecran;   // an X display: windows on this computer's loopback instead
    int port_local = 0;
    std::string prefixe = "bn" + std::to_string(::getpid()) + "_";
    std::vector<std::string> espaces;
    fs::path dossier;
    std::atomic<bool> fini{false};
    std::mutex mutex;
    std::map<std::string, Vu> vus;  // by name
    std::vector<std::thread> fils;

    void SetUp() override {
        dossier = fs::temp_directory_path() / ("brumnet_lan_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dossier);
    }

    void TearDown() override {
        fini = true;
        for (std::thread& t : fils) t.join();
        for (const std::string& e : espaces) sh("ip netns del " + e);
        if (!HasFailure()) fs::remove_all(dossier);
    }

    // A computer on the bridge with address 10.213.0.<hote>.
    std::string ordinateur(const std::string& nom, int hote) {
        std::string ns = prefixe + nom;
        EXPECT_TRUE(sh("ip netns add " + ns));
        espaces.push_back(ns);
        const std::string pont = "b" + std::to_string(hote);
        EXPECT_TRUE(sh("ip link add v0 netns " + ns + " type veth peer name " + pont + " netns " + prefixe + "br"));
        EXPECT_TRUE(sh("ip -n " + ns + " link set lo up"));
        EXPECT_TRUE(sh("ip -n " + ns + " addr add 10.213.0." + std::to_string(hote) + "/24 brd + dev v0"));
        EXPECT_TRUE(sh("ip -n " + ns + " link set v0 up"));
        EXPECT_TRUE(sh("ip -n " + prefixe + "br link set " + pont + " master br0 up"));
        return ns;
    }

    // Runs f on a thread that lives in the namespace ns.
    void dans(const std::string& ns, const std::function<void()>& f) {
        fils.emplace_back([ns, f] {
            const int fd = ::open(("/run/netns/" + ns).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::setns(fd, CLONE_NEWNET) != 0) {
                ADD_FAILURE() << "cannot enter " << ns;
                return;
            }
            ::close(fd);
            f();
        });
    }

    static int socket_udp(bool ecoute) {
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        int on = 1;
        ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        ::setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        timeval tv{0, 100000};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        if (ecoute) {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(port);
            EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
        }
        return s;
    }

    // Every game record on the bridge, by the sender's name.
    void ecoute(const std::string& ns) {
        dans(ns, [this] {
            const int s = socket_udp(true);
            byte b[2048];
            while (!fini) {
                const ssize_t n = ::recv(s, b, sizeof b, 0);
                // the stations' own, from their nodes 10.213.0.1 to 4
                if (n != 82 || b[16] != 0x34 || b[17] != 0x12 || b[22] != 10 || b[23] != 213 || b[24] != 0 ||
                    b[25] < 1 || b[25] > 4)
                    continue;
                std::lock_guard<std::mutex> lock(mutex);
                garde(vus, b);
            }
            ::close(s);
        });
    }

    static void garde(std::map<std::string, Vu>& vus, const byte* b) {
        joueur j;
        std::memcpy(&j, b + 30, sizeof j);
        Vu& v = vus[std::string(j.nom, strnlen(j.nom, 13))];
        v.records.push_back(j);
        v.digests.push_back(digest_de(b, 82));
    }

    // A station of this computer's loopback on 'port', which only listens.
    static std::shared_ptr<pc::IpxLink> oreille_locale(word port) {
        pc::LanOptions l;
        l.loopback_only = true;
        l.port = port;
        l.station = 9;
        auto lan = pc::lan_link(l);
        lan->claim(0x1234);
        return lan;
    }

    // Every game record 'lien' hears; what 'muet' hears is only counted.
    void ecoute_lien(const std::shared_ptr<pc::IpxLink>& lien, const std::shared_ptr<pc::IpxLink>& muet) {
        fils.emplace_back([this, lien, muet] {
            std::vector<pc::datagram> recu;
            while (!fini) {
                recu.clear();
                lien->receive(recu);
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    for (const pc::datagram& d : recu)
                        if (d.size() == 82 && d[16] == 0x34 && d[17] == 0x12) garde(vus, d.data());
                }
                if (muet) {
                    recu.clear();
                    muet->receive(recu);
                    entendus_du_lan += int(recu.size());
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }

    // Every game record through the tunnel server, heard as one more client
    // of it; and a station of the local network on this computer, which
    // must hear nothing of them.
    std::atomic<int> entendus_du_lan{0};
    // The same through the relay: one more station of the room, and one of
    // another room, which must hear nothing.
    void ecoute_relais() {
        auto ici = [this](const std::string& s) {
            pc::RelayOptions o;
            o.host = "127.0.0.1";
            o.port = word(relais);
            o.path = "/ipx/" + s;
            auto l = pc::relay_link(o);
            std::string pourquoi;
            EXPECT_TRUE(l->start(pourquoi)) << pourquoi;
            return l;
        };
        ecoute_lien(ici(salle), ici(salle + "-ailleurs"));
    }

    void ecoute_tunnel() {
        pc::TunnelOptions o;
        o.host = "127.0.0.1";
        o.port = word(std::stoi(tunnel.substr(tunnel.find(':') + 1)));
        auto client = pc::tunnel_link(o);
        std::string pourquoi;
        ASSERT_TRUE(client->start(pourquoi)) << pourquoi;
        ecoute_lien(client, oreille_locale(13330));
    }

    // Junk at full speed for 'secondes': datagrams of any size, and game
    // packets whose every field is hostile.
    std::atomic<long> envoyes{0};
    void inonde(const std::string& ns, double depart, double secondes) {
        dans(ns, [this, depart, secondes] {
            const int s = socket_udp(false);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            to.sin_addr.s_addr = inet_addr("10.213.0.255");
            std::mt19937 r(7);
            byte b[600];
            std::this_thread::sleep_for(std::chrono::duration<double>(depart));
            const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
            long n = 0;
            while (!fini && std::chrono::steady_clock::now() < fin && n < 20000000) {
                for (byte& x : b) x = byte(r());
                std::size_t taille = r() % 2 ? 82 : r() % sizeof b;
                if (taille == 82) {
                    b[2] = 0, b[3] = 82;
                    std::memset(b + 6, 0, 4);
                    std::memset(b + 10, 0xFF, 6);
                    b[16] = 0x34, b[17] = 0x12;
                    b[30 + 42] = 1;    // present
                    b[30 + 47] = 255;  // pts
                }
                ::sendto(s, b, taille, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
                ++n;
            }
            envoyes = n;
            ::close(s);
        });
    }

    struct Station {
        std::string nom;
        pid_t pid = -1;
        fs::path log, sortie;
        int code = -1;
    };

    // brumnet in ns, played by 'script', for at most 'secondes'.
    Station lance(const std::string& ns, const std::string& nom, const std::string& script, double secondes,
                  std::vector<std::string> options = {}) {
        Station st;
        st.nom = nom;
        st.log = dossier / (nom + ".ipx");
        st.sortie = dossier / (nom + ".out");
        const fs::path jeu = dossier / (nom + ".script");
        std::ofstream(jeu) << script;
        std::vector<std::string> mots;
        if (!ns.empty()) mots = {"ip", "netns", "exec", ns};
        mots.insert(mots.end(), {BRUMNET_PATH, "--play=" + jeu.string(), "--ipx-log=" + st.log.string(),
                                 "--seconds=" + std::to_string(secondes)});
        if (!ecran.empty())
            mots.insert(mots.end(),
                        {"--ipx=local", "--ipx-port=" + std::to_string(port_local), "--nosound", "--scale=1"});
        else
            mots.insert(mots.end(),
                        {"--headless", "--realtime",
                         relais    ? "--ipx=" + url_relais(salle)
                         : tunnel.empty() ? "--ipx=lan"
                                          : "--ipx=tunnel:" + tunnel});
        mots.insert(mots.end(), options.begin(), options.end());
        std::vector<std::pair<std::string, std::string>> env;
        // the X and Mesa libraries keep allocations past their end
        if (!ecran.empty()) env = {{"DISPLAY", ecran}, {"LSAN_OPTIONS", "detect_leaks=0"}};
        st.pid = demarre(st.sortie, mots, env);
        return st;
    }

    // A process of ours, its output to 'sortie'.
    static pid_t demarre(const fs::path& sortie, std::vector<std::string> mots,
                         const std::vector<std::pair<std::string, std::string>>& env = {}) {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        const int fd = ::open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        for (const auto& [nom, valeur] : env) ::setenv(nom.c_str(), valeur.c_str(), 1);
        std::vector<char*> argv;
        argv.reserve(mots.size() + 1);
        for (std::string& m : mots) argv.push_back(m.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }

    static void attend(std::vector<Station>& stations, double secondes) {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
        for (Station& st : stations) {
            int status = 0;
            while (::waitpid(st.pid, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > fin) {
                    ::kill(st.pid, SIGKILL);
                    ::waitpid(st.pid, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            st.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }

    // The player of station k of n: types its name at its turn, plays the
    // match with the duck key and a sweep of every hole, leaves with Esc at
    // 'fin'. Each types its name just after a second of its clock has
    // begun, so that it listens for most of a second before it takes its
    // number at the next; from the third on, when the ones before are in the
    // match and their records name them. A game opens 2.4 seconds before its
    // match runs (the message, two fades); a key before the view has sunk
    // would do nothing.
    // 'ensemble': every player types its name at the first one's time, so
    // that they take their numbers in the same second.
    bool ensemble = false;
    double nom_a(int k) const { return k == 0 || ensemble ? 1.1 : 0.1 + 3.0 * k; }
    double en_match(int k) const { return std::ceil(nom_a(std::max(k, 1)) + 0.2) + 3.0; }
    std::string joueur_script(int k, double fin, const std::string& nom, double retard) const {
        std::ostringstream s;
        const double match = en_match(k) + retard;
        s << "0 mouse 320 200\n5 key Space\n";
        s << frame(nom_a(k)) << " text " << nom << "\n+3 key Enter\n";
        for (int i = 0; i < k; ++i) s << "+3 key Space\n";
        s << "+3 key Enter\n";
        s << frame(match) << " key Space\n";        // up, at a free hole
        s << frame(match + 2.5) << " key Space\n";  // down
        s << frame(match + 3.0) << " key Space\n";  // up again elsewhere
        int h = k;
        for (int f = frame(match + 0.4); f < frame(fin - 0.3); f += 2, h = (h + 1) % 7) {
            // a shot every other frame; the release a pixel aside, so that
            // records of nearby frames differ
            const int x = 2 * trous[h].x, y = 2 * (trous[h].y - 8);
            s << f << " mouse " << x << " " << y << " L\n";
            s << f + 1 << " mouse " << x + 2 << " " << y << " -\n";
        }
        s << frame(fin + 0.1 * k) << " key Esc\n";
        return s.str();
    }

    struct Ligne {
        char type;
        std::uint64_t ns, image;
        std::string digest, source;
    };
    static std::vector<Ligne> lit_log(const fs::path& f) {
        std::vector<Ligne> l;
        std::ifstream in(f);
        std::string t;
        while (std::getline(in, t)) {
            std::istringstream s(t);
            Ligne x;
            s >> x.type >> x.ns >> x.image >> x.digest >> x.source;
            l.push_back(x);
        }
        return l;
    }

    struct Mesure {
        std::vector<double> delais_ms;
        std::vector<double> ips;  // frames a second of each station over its match
    };
    // Each record taken by a station, against the send of the same bytes by
    // another; each station's sends a second while it was in the match.
    static std::uint64_t maintenant() {
        return std::uint64_t(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    }
    static Mesure mesure(const std::vector<Station>& stations, std::uint64_t zero, double depuis_s, double jusqua_s) {
        Mesure m;
        std::vector<std::vector<Ligne>> logs;
        logs.reserve(stations.size());
        for (const Station& st : stations) logs.push_back(lit_log(st.log));
        for (std::size_t a = 0; a < logs.size(); ++a) {
            std::map<std::string, std::uint64_t> envoi;  // digest -> last send
            std::vector<std::pair<std::uint64_t, std::string>> s;
            for (std::size_t b = 0; b < logs.size(); ++b)
                if (b != a)
                    for (const Ligne& x : logs[b])
                        if (x.type == 'S') s.push_back({x.ns, x.digest});
            std::sort(s.begin(), s.end());
            std::size_t i = 0;
            int images = 0;
            for (const Ligne& x : logs[a]) {
                const double t = (double(x.ns) - double(zero)) / 1e9;
                if (x.type == 'S' && t >= depuis_s && t < jusqua_s) ++images;
                if (x.type != 'U') continue;
                for (; i < s.size() && s[i].first <= x.ns; ++i) envoi[s[i].second] = s[i].first;
                auto e = envoi.find(x.digest);
                if (e != envoi.end() && t >= depuis_s && t < jusqua_s)
                    m.delais_ms.push_back(double(x.ns - e->second) / 1e6);
            }
            m.ips.push_back(images / (jusqua_s - depuis_s));
        }
        return m;
    }

    static double mediane(std::vector<double> v) {
        if (v.empty()) return NAN;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    static double quantile(std::vector<double> v, double q) {
        if (v.empty()) return NAN;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, std::size_t(q * v.size()))];
    }

    // A match of n stations: every station ends with 0; each is seen to
    // play, hit and be hit; life moves only by the rules.
    // 'retard': seconds more before the match keys, for a game whose opening
    // may have been late.
    double retard = 0;
    std::vector<Station> joues;  // the stations of the last match, ended
    // Frames a second each station keeps; a window on a virtual X server
    // also pays for its picture in software.
    double ips_min = 60;
    // What the network itself adds to a record's way (a server far away).
    double retard_reseau_ms = 0;
    void match(int n, double fin, const std::string& titre, int perte = 0, bool points = true,
               std::vector<std::string> captures = {}) {
        const std::vector<std::string> options;
        if (!ecran.empty())
            ecoute_lien(oreille_locale(word(port_local)), nullptr);
        else if (relais)
            ecoute_relais();
        else if (tunnel.empty())
            ecoute(ordinateur("oreille", 100));
        else
            ecoute_tunnel();
        std::vector<Station> st;
        const char* noms[] = {"ALICE", "BOB", "CARL", "DORA"};
        // every computer first, then the stations one right after the other:
        // their scripts' times are close to one clock
        std::vector<std::string> ns;
        std::vector<std::vector<std::string>> o(n, options);
        for (int k = 0; k < n; ++k) {
            ns.push_back(tunnel.empty() && !relais && ecran.empty() ? ordinateur("s" + std::to_string(k), 1 + k) : "");
            if (!ecran.empty()) o[k].push_back("--station=" + std::to_string(k));
            if (perte > 0) {
                // a share of what leaves each station is lost on the wire; this
                // kernel may have no netem, then the drivers drop that share of
                // what they receive (a machine option for tests)
                if (!sh("ip netns exec " + ns[k] + " tc qdisc add dev v0 root netem loss " + std::to_string(perte) +
                        "%"))
                    o[k].push_back("--ipx-loss=" + std::to_string(perte));
                else
                    std::printf("%s: netem on its link\n", noms[k]);
            }
            if (k < int(captures.size()) && !captures[k].empty()) o[k].push_back(captures[k]);
        }
        st.reserve(n);
        const std::uint64_t zero = maintenant();
        for (int k = 0; k < n; ++k)
            st.push_back(lance(ns[k], noms[k], joueur_script(k, fin, noms[k], retard), fin + 6, o[k]));
        attend(st, fin + 15);
        joues = st;
        fini = true;
        for (std::thread& t : fils) t.join();
        fils.clear();
        for (const Station& s : st) {
            std::ifstream out(s.sortie);
            std::string texte((std::istreambuf_iterator<char>(out)), {});
            EXPECT_EQ(s.code, 0) << s.nom << ":\n" << texte;
        }
        std::map<int, std::string> par_numero;
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE(noms[k]);
            const Vu& v = vus[noms[k]];
            ASSERT_GT(v.records.size(), 100u);
            EXPECT_EQ(v.records.back().present, 0) << "the leaving record";
            par_numero[v.records.back().num_joueur] = noms[k];
            std::printf("%s: number %d\n", noms[k], v.records.back().num_joueur);
            // life: tens from 10 to 100 (a hit on 10 or less brings 100 back,
            // and two in one frame take 10 more from that)
            int recus = 0;
            for (std::size_t i = 0; i < v.records.size(); ++i) {
                const int b = v.records[i].vie;
                EXPECT_TRUE(b % 10 == 0 && b >= 10 && b <= 100) << b << " (record " << i << ")";
                if (i > 0 && b != v.records[i - 1].vie) ++recus;
            }
            EXPECT_GT(recus, 0) << "was hit";
        }
        EXPECT_EQ(int(par_numero.size()), n) << "each its own number";
        word score = 0;
        int coups = 0;
        for (auto& [nom, v] : vus)
            for (const joueur& j : v.records) {
                score = std::max(score, j.score);
                coups += j.perso != 0xFF && j.pts == 10;
            }
        EXPECT_GT(coups, 0);
        if (points) {
            EXPECT_GT(score, 0) << "a finishing hit scored";
        }

        const Mesure m = mesure(st, zero, en_match(n - 1) + retard + 0.5, fin - 0.5);
        std::ostringstream r;
        r << titre << ": " << m.delais_ms.size() << " records used; delay from broadcast to use: median "
          << mediane(m.delais_ms) << " ms, 95% " << quantile(m.delais_ms, 0.95) << " ms, max "
          << quantile(m.delais_ms, 1.0) << " ms (a frame is " << 1000 / hz << " ms); frames a second:";
        for (double f : m.ips) r << " " << f;
        r << "; " << coups << " hit records, best score " << score;
        if (envoyes) r << "; junk datagrams sent " << envoyes;
        std::printf("%s\n", r.str().c_str());
        RecordProperty("mesure", r.str());
        // a record is used in the receiver's first frame after it came: less
        // than a frame, or a hair more when the two stations' frames start
        // together and it just misses one
        EXPECT_LT(mediane(m.delais_ms), 1000 / hz + 2.0 + retard_reseau_ms);
        for (double f : m.ips) EXPECT_GT(f, ips_min) << "frame rate held";
    }
};

class Lan : public Stations {
protected:
    void SetUp() override {
        Stations::SetUp();
        if (::geteuid() != 0 || !sh("ip netns add " + prefixe + "br")) {
            GTEST_SKIP() << "network namespaces cannot be made here (they need root and iproute2's ip): "
                            "the stations are not started";
        }
        espaces.push_back(prefixe + "br");
        ASSERT_TRUE(sh("ip -n " + prefixe + "br link add br0 type bridge"));
        ASSERT_TRUE(sh("ip -n " + prefixe + "br link set br0 up"));
    }
};

}  // namespace reel

using namespace reel;
