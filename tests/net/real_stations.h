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

namespace real {

constexpr double hz = 70.086;
constexpr int port = 13330;
struct hole {
    int x, y;
};
constexpr hole holes[7] = {{250, 73}, {278, 152}, {180, 133}, {110, 81}, {17, 180}, {302, 24}, {150, 133}};

inline int frame(double seconds) { return int(std::lround(seconds * hz)); }

inline bool sh(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// What the listener heard of one player, in order, with the driver log's
// digest of each packet.
struct Seen {
    std::vector<joueur> records;
    std::vector<std::string> digests;
};

// The digest the drivers' logs give a packet (FNV-1a, 64 bits).
inline std::string digest_of(const byte* p, std::size_t n) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", (unsigned long long)h);
    return s;
}

class Stations : public ::testing::Test {
protected:
    std::string tunnel;  // host:port of a tunnel server; empty: the local network
    int relay = 0;       // or the port of a WebSocket relay on the loopback, for its room 'room'
    std::string room = "match";
    std::string relay_url(const std::string& s) const {
        return "ws://127.0.0.1:" + std::to_string(relay) + "/ipx/" + s;
    }
    std::string display;  // an X display: windows on this computer's loopback instead
    int local_port = 0;
    std::string prefix = "bn" + std::to_string(::getpid()) + "_";
    std::vector<std::string> namespaces;
    fs::path folder;
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::map<std::string, Seen> seen;  // by name
    std::vector<std::thread> threads;

    void SetUp() override {
        folder = fs::temp_directory_path() / ("brumnet_lan_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }

    void TearDown() override {
        done = true;
        for (std::thread& t : threads) t.join();
        for (const std::string& e : namespaces) sh("ip netns del " + e);
        if (!HasFailure()) fs::remove_all(folder);
    }

    // A computer on the bridge with address 10.213.0.<host_number>.
    std::string add_computer(const std::string& name, int host_number) {
        std::string ns = prefix + name;
        EXPECT_TRUE(sh("ip netns add " + ns));
        namespaces.push_back(ns);
        const std::string bridge_end = "b" + std::to_string(host_number);
        EXPECT_TRUE(
            sh("ip link add v0 netns " + ns + " type veth peer name " + bridge_end + " netns " + prefix + "br"));
        EXPECT_TRUE(sh("ip -n " + ns + " link set lo up"));
        EXPECT_TRUE(sh("ip -n " + ns + " addr add 10.213.0." + std::to_string(host_number) + "/24 brd + dev v0"));
        EXPECT_TRUE(sh("ip -n " + ns + " link set v0 up"));
        EXPECT_TRUE(sh("ip -n " + prefix + "br link set " + bridge_end + " master br0 up"));
        return ns;
    }

    // Runs f on a thread that lives in the namespace ns.
    void in_namespace(const std::string& ns, const std::function<void()>& f) {
        threads.emplace_back([ns, f] {
            const int fd = ::open(("/run/netns/" + ns).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::setns(fd, CLONE_NEWNET) != 0) {
                ADD_FAILURE() << "cannot enter " << ns;
                return;
            }
            ::close(fd);
            f();
        });
    }

    static int socket_udp(bool listen) {
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        int on = 1;
        ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        ::setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        timeval tv{0, 100000};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        if (listen) {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(port);
            EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
        }
        return s;
    }

    // Every game record on the bridge, by the sender's name.
    void listen(const std::string& ns) {
        in_namespace(ns, [this] {
            const int s = socket_udp(true);
            byte b[2048];
            while (!done) {
                const ssize_t n = ::recv(s, b, sizeof b, 0);
                // the stations' own, from their nodes 10.213.0.1 to 4
                if (n != 82 || b[16] != 0x34 || b[17] != 0x12 || b[22] != 10 || b[23] != 213 || b[24] != 0 ||
                    b[25] < 1 || b[25] > 4)
                    continue;
                std::lock_guard<std::mutex> lock(mutex);
                keep(seen, b);
            }
            ::close(s);
        });
    }

    static void keep(std::map<std::string, Seen>& seen, const byte* b) {
        joueur j;
        std::memcpy(&j, b + 30, sizeof j);
        Seen& v = seen[std::string(j.nom, strnlen(j.nom, 13))];
        v.records.push_back(j);
        v.digests.push_back(digest_of(b, 82));
    }

    // A station of this computer's loopback on 'port', which only listens.
    static std::shared_ptr<pc::IpxLink> local_listener(word port) {
        pc::LanOptions l;
        l.loopback_only = true;
        l.port = port;
        l.station = 9;
        auto lan = pc::lan_link(l);
        lan->claim(0x1234);
        return lan;
    }

    // Every game record 'link' hears; what 'muted' hears is only counted.
    void listen_link(const std::shared_ptr<pc::IpxLink>& link, const std::shared_ptr<pc::IpxLink>& muted) {
        threads.emplace_back([this, link, muted] {
            std::vector<pc::datagram> received;
            while (!done) {
                received.clear();
                link->receive(received);
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    for (const pc::datagram& d : received)
                        if (d.size() == 82 && d[16] == 0x34 && d[17] == 0x12) keep(seen, d.data());
                }
                if (muted) {
                    received.clear();
                    muted->receive(received);
                    heard_from_lan += int(received.size());
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }

    // Every game record through the tunnel server, heard as one more client
    // of it; and a station of the local network on this computer, which
    // must hear nothing of them.
    std::atomic<int> heard_from_lan{0};
    // The same through the relay: one more station of the room, and one of
    // another room, which must hear nothing.
    void listen_relay() {
        auto here = [this](const std::string& s) {
            pc::RelayOptions o;
            o.host = "127.0.0.1";
            o.port = word(relay);
            o.path = "/ipx/" + s;
            auto l = pc::relay_link(o);
            std::string why;
            EXPECT_TRUE(l->start(why)) << why;
            return l;
        };
        listen_link(here(room), here(room + "-elsewhere"));
    }

    void listen_tunnel() {
        pc::TunnelOptions o;
        o.host = "127.0.0.1";
        o.port = word(std::stoi(tunnel.substr(tunnel.find(':') + 1)));
        auto client = pc::tunnel_link(o);
        std::string why;
        ASSERT_TRUE(client->start(why)) << why;
        listen_link(client, local_listener(13330));
    }

    // Junk at full speed for 'seconds': datagrams of any size, and game
    // packets whose every field is hostile.
    std::atomic<long> junk_sent{0};
    void flood(const std::string& ns, double start_s, double seconds) {
        in_namespace(ns, [this, start_s, seconds] {
            const int s = socket_udp(false);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            to.sin_addr.s_addr = inet_addr("10.213.0.255");
            std::mt19937 r(7);
            byte b[600];
            std::this_thread::sleep_for(std::chrono::duration<double>(start_s));
            const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            long n = 0;
            while (!done && std::chrono::steady_clock::now() < end && n < 20000000) {
                for (byte& x : b) x = byte(r());
                std::size_t length = r() % 2 ? 82 : r() % sizeof b;
                if (length == 82) {
                    b[2] = 0, b[3] = 82;
                    std::memset(b + 6, 0, 4);
                    std::memset(b + 10, 0xFF, 6);
                    b[16] = 0x34, b[17] = 0x12;
                    b[30 + 42] = 1;    // present
                    b[30 + 47] = 255;  // pts
                }
                ::sendto(s, b, length, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
                ++n;
            }
            junk_sent = n;
            ::close(s);
        });
    }

    struct Station {
        std::string name;
        pid_t pid = -1;
        fs::path log, out;
        int code = -1;
    };

    // brumnet in ns, played by 'script', for at most 'seconds'.
    Station start_station(const std::string& ns, const std::string& name, const std::string& script, double seconds,
                          std::vector<std::string> options = {}) {
        Station st;
        st.name = name;
        st.log = folder / (name + ".ipx");
        st.out = folder / (name + ".out");
        const fs::path script_file = folder / (name + ".script");
        std::ofstream(script_file) << script;
        std::vector<std::string> words;
        if (!ns.empty()) words = {"ip", "netns", "exec", ns};
        words.insert(words.end(), {BRUMNET_PATH, "--play=" + script_file.string(), "--ipx-log=" + st.log.string(),
                                   "--seconds=" + std::to_string(seconds)});
        if (!display.empty())
            words.insert(words.end(),
                         {"--ipx=local", "--ipx-port=" + std::to_string(local_port), "--nosound", "--scale=1"});
        else
            words.insert(words.end(), {"--headless", "--realtime",
                                       relay            ? "--ipx=" + relay_url(room)
                                       : tunnel.empty() ? "--ipx=lan"
                                                        : "--ipx=tunnel:" + tunnel});
        words.insert(words.end(), options.begin(), options.end());
        std::vector<std::pair<std::string, std::string>> env;
        // the X and Mesa libraries keep allocations past their end
        if (!display.empty()) env = {{"DISPLAY", display}, {"LSAN_OPTIONS", "detect_leaks=0"}};
        st.pid = spawn(st.out, words, env);
        return st;
    }

    // A process of ours, its output to 'out'.
    static pid_t spawn(const fs::path& out, std::vector<std::string> words,
                       const std::vector<std::pair<std::string, std::string>>& env = {}) {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (std::string& m : words) argv.push_back(m.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }

    static void wait_for_all(std::vector<Station>& stations, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (Station& st : stations) {
            int status = 0;
            while (::waitpid(st.pid, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > end) {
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
    // 'end'. Each types its name just after a second of its clock has
    // begun, so that it listens for most of a second before it takes its
    // number at the next; from the third on, when the ones before are in the
    // match and their records name them. A game opens 2.4 seconds before its
    // match runs (the message, two fades); a key before the view has sunk
    // would do nothing.
    // 'together': every player types its name at the first one's time, so
    // that they take their numbers in the same second.
    bool together = false;
    double name_time(int k) const { return k == 0 || together ? 1.1 : 0.1 + 3.0 * k; }
    double in_match(int k) const { return std::ceil(name_time(std::max(k, 1)) + 0.2) + 3.0; }
    std::string player_script(int k, double end, const std::string& name, double match_delay_s) const {
        std::ostringstream s;
        const double match = in_match(k) + match_delay_s;
        s << "0 mouse 320 200\n5 key Space\n";
        s << frame(name_time(k)) << " text " << name << "\n+3 key Enter\n";
        for (int i = 0; i < k; ++i) s << "+3 key Space\n";
        s << "+3 key Enter\n";
        s << frame(match) << " key Space\n";        // up, at a free hole
        s << frame(match + 2.5) << " key Space\n";  // down
        s << frame(match + 3.0) << " key Space\n";  // up again elsewhere
        int h = k;
        for (int f = frame(match + 0.4); f < frame(end - 0.3); f += 2, h = (h + 1) % 7) {
            // a shot every other frame; the release a pixel aside, so that
            // records of nearby frames differ
            const int x = 2 * holes[h].x, y = 2 * (holes[h].y - 8);
            s << f << " mouse " << x << " " << y << " L\n";
            s << f + 1 << " mouse " << x + 2 << " " << y << " -\n";
        }
        s << frame(end + 0.1 * k) << " key Esc\n";
        return s.str();
    }

    struct Line {
        char type;
        std::uint64_t ns, frame;
        std::string digest, source;
    };
    static std::vector<Line> read_log(const fs::path& f) {
        std::vector<Line> l;
        std::ifstream in(f);
        std::string t;
        while (std::getline(in, t)) {
            std::istringstream s(t);
            Line x;
            s >> x.type >> x.ns >> x.frame >> x.digest >> x.source;
            l.push_back(x);
        }
        return l;
    }

    struct Measure {
        std::vector<double> delays_ms;
        std::vector<double> ips;  // frames a second of each station over its match
    };
    // Each record taken by a station, against the send of the same bytes by
    // another; each station's sends a second while it was in the match.
    static std::uint64_t steady_now_ns() {
        return std::uint64_t(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    }
    static Measure measure(const std::vector<Station>& stations, std::uint64_t zero, double since_s, double until_s) {
        Measure m;
        std::vector<std::vector<Line>> logs;
        logs.reserve(stations.size());
        for (const Station& st : stations) logs.push_back(read_log(st.log));
        for (std::size_t a = 0; a < logs.size(); ++a) {
            std::map<std::string, std::uint64_t> last_send;  // digest -> last send
            std::vector<std::pair<std::uint64_t, std::string>> s;
            for (std::size_t b = 0; b < logs.size(); ++b)
                if (b != a)
                    for (const Line& x : logs[b])
                        if (x.type == 'S') s.push_back({x.ns, x.digest});
            std::sort(s.begin(), s.end());
            std::size_t i = 0;
            int frames = 0;
            for (const Line& x : logs[a]) {
                const double t = (double(x.ns) - double(zero)) / 1e9;
                if (x.type == 'S' && t >= since_s && t < until_s) ++frames;
                if (x.type != 'U') continue;
                for (; i < s.size() && s[i].first <= x.ns; ++i) last_send[s[i].second] = s[i].first;
                auto e = last_send.find(x.digest);
                if (e != last_send.end() && t >= since_s && t < until_s)
                    m.delays_ms.push_back(double(x.ns - e->second) / 1e6);
            }
            m.ips.push_back(frames / (until_s - since_s));
        }
        return m;
    }

    static double median(std::vector<double> v) {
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
    // 'match_delay_s': seconds more before the match keys, for a game whose opening
    // may have been late.
    double match_delay_s = 0;
    std::vector<Station> played;  // the stations of the last match, ended
    // Frames a second each station keeps; a window on a virtual X server
    // also pays for its picture in software.
    double ips_min = 60;
    // What the network itself adds to a record's way (a server far away).
    double network_delay_ms = 0;
    void match(int n, double end, const std::string& title, int loss = 0, bool points = true,
               std::vector<std::string> captures = {}) {
        const std::vector<std::string> options;
        if (!display.empty())
            listen_link(local_listener(word(local_port)), nullptr);
        else if (relay)
            listen_relay();
        else if (tunnel.empty())
            listen(add_computer("listener", 100));
        else
            listen_tunnel();
        std::vector<Station> st;
        const char* names[] = {"ALICE", "BOB", "CARL", "DORA"};
        // every computer first, then the stations one right after the other:
        // their scripts' times are close to one clock
        std::vector<std::string> ns;
        std::vector<std::vector<std::string>> o(n, options);
        for (int k = 0; k < n; ++k) {
            ns.push_back(tunnel.empty() && !relay && display.empty() ? add_computer("s" + std::to_string(k), 1 + k)
                                                                     : "");
            if (!display.empty()) o[k].push_back("--station=" + std::to_string(k));
            if (loss > 0) {
                // a share of what leaves each station is lost on the wire; this
                // kernel may have no netem, then the drivers drop that share of
                // what they receive (a machine option for tests)
                if (!sh("ip netns exec " + ns[k] + " tc qdisc add dev v0 root netem loss " + std::to_string(loss) +
                        "%"))
                    o[k].push_back("--ipx-loss=" + std::to_string(loss));
                else
                    std::printf("%s: netem on its link\n", names[k]);
            }
            if (k < int(captures.size()) && !captures[k].empty()) o[k].push_back(captures[k]);
        }
        st.reserve(n);
        const std::uint64_t zero = steady_now_ns();
        for (int k = 0; k < n; ++k)
            st.push_back(start_station(ns[k], names[k], player_script(k, end, names[k], match_delay_s), end + 6, o[k]));
        wait_for_all(st, end + 15);
        played = st;
        done = true;
        for (std::thread& t : threads) t.join();
        threads.clear();
        for (const Station& s : st) {
            std::ifstream out(s.out);
            std::string output((std::istreambuf_iterator<char>(out)), {});
            EXPECT_EQ(s.code, 0) << s.name << ":\n" << output;
        }
        std::map<int, std::string> by_number;
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE(names[k]);
            const Seen& v = seen[names[k]];
            ASSERT_GT(v.records.size(), 100u);
            EXPECT_EQ(v.records.back().present, 0) << "the leaving record";
            by_number[v.records.back().num_joueur] = names[k];
            std::printf("%s: number %d\n", names[k], v.records.back().num_joueur);
            // life: tens from 10 to 100 (a hit on 10 or less brings 100 back,
            // and two in one frame take 10 more from that)
            int hits_taken = 0;
            for (std::size_t i = 0; i < v.records.size(); ++i) {
                const int b = v.records[i].vie;
                EXPECT_TRUE(b % 10 == 0 && b >= 10 && b <= 100) << b << " (record " << i << ")";
                if (i > 0 && b != v.records[i - 1].vie) ++hits_taken;
            }
            EXPECT_GT(hits_taken, 0) << "was hit";
        }
        EXPECT_EQ(int(by_number.size()), n) << "each its own number";
        word score = 0;
        int hit_records = 0;
        for (auto& [name, v] : seen)
            for (const joueur& j : v.records) {
                score = std::max(score, j.score);
                hit_records += j.perso != 0xFF && j.pts == 10;
            }
        EXPECT_GT(hit_records, 0);
        if (points) {
            EXPECT_GT(score, 0) << "a finishing hit scored";
        }

        const Measure m = measure(st, zero, in_match(n - 1) + match_delay_s + 0.5, end - 0.5);
        std::ostringstream r;
        r << title << ": " << m.delays_ms.size() << " records used; delay from broadcast to use: median "
          << median(m.delays_ms) << " ms, 95% " << quantile(m.delays_ms, 0.95) << " ms, max "
          << quantile(m.delays_ms, 1.0) << " ms (a frame is " << 1000 / hz << " ms); frames a second:";
        for (double f : m.ips) r << " " << f;
        r << "; " << hit_records << " hit records, best score " << score;
        if (junk_sent) r << "; junk datagrams sent " << junk_sent;
        std::printf("%s\n", r.str().c_str());
        RecordProperty("measure", r.str());
        // a record is used in the receiver's first frame after it came: less
        // than a frame, or a hair more when the two stations' frames start
        // together and it just misses one
        EXPECT_LT(median(m.delays_ms), 1000 / hz + 2.0 + network_delay_ms);
        for (double f : m.ips) EXPECT_GT(f, ips_min) << "frame rate held";
    }
};

class Lan : public Stations {
protected:
    void SetUp() override {
        Stations::SetUp();
        if (::geteuid() != 0 || !sh("ip netns add " + prefix + "br")) {
            GTEST_SKIP() << "network namespaces cannot be made here (they need root and iproute2's ip): "
                            "the stations are not started";
        }
        namespaces.push_back(prefix + "br");
        ASSERT_TRUE(sh("ip -n " + prefix + "br link add br0 type bridge"));
        ASSERT_TRUE(sh("ip -n " + prefix + "br link set br0 up"));
    }
};

}  // namespace real

using namespace real;
