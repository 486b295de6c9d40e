// Computer players as separate brumnet programs on this computer's
// loopback, paced in real time, against ALICE, a brumnet played by an input
// script. A station of the test listens on the same port and keeps every
// record by its sender's name: all that the test knows of the players.
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/joueur.h"
#include "pc/machine/network.h"

namespace fs = std::filesystem;

namespace {

constexpr double hz = 70.086;
int frame(double seconds) { return int(std::lround(seconds * hz)); }

// A UDP port nobody holds now.
int free_port() {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
    socklen_t n = sizeof a;
    EXPECT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n), 0) << std::strerror(errno);
    ::close(s);
    return ntohs(a.sin_port);
}

// Every program of ours still running on 'port'.
std::vector<pid_t> running_on(int port) {
    std::vector<pid_t> found;
    const std::string mark = "--ipx-port=" + std::to_string(port);
    for (const fs::directory_entry& d : fs::directory_iterator("/proc")) {
        const std::string name = d.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(d.path() / "cmdline");
        std::string words((std::istreambuf_iterator<char>(in)), {});
        std::string state;
        std::ifstream st(d.path() / "stat");
        std::getline(st, state);
        const bool zombie = state.find(") Z") != std::string::npos;
        if (!zombie && words.find(mark) != std::string::npos) found.push_back(std::stoi(name));
    }
    return found;
}

class Stations : public ::testing::Test {
protected:
    int port = free_port();
    fs::path folder;
    std::atomic<bool> done{false};
    std::thread ear;
    std::mutex mutex;
    std::map<std::string, std::vector<joueur>> heard;  // by name, in order
    std::vector<pid_t> started;

    void SetUp() override {
        folder = fs::temp_directory_path() / ("brumnet_bots_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        pc::LanOptions l;
        l.loopback_only = true;
        l.port = word(port);
        l.station = 9;
        std::shared_ptr<pc::IpxLink> link = pc::lan_link(l);
        std::string why;
        ASSERT_TRUE(link->start(why)) << why;
        link->claim(0x1234);
        ear = std::thread([this, link] {
            std::vector<pc::datagram> got;
            while (!done) {
                got.clear();
                link->receive(got);
                std::lock_guard<std::mutex> lock(mutex);
                for (const pc::datagram& d : got) {
                    if (d.size() != 82 || d[16] != 0x34 || d[17] != 0x12) continue;
                    joueur j;
                    std::memcpy(&j, d.data() + 30, sizeof j);
                    heard[std::string(j.nom, strnlen(j.nom, 13))].push_back(j);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }

    void TearDown() override {
        done = true;
        if (ear.joinable()) ear.join();
        for (pid_t pid : started) ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
        for (pid_t pid : running_on(port)) ::kill(pid, SIGKILL);
        if (!HasFailure()) fs::remove_all(folder);
    }

    pid_t start(const std::string& name, std::vector<std::string> words) {
        words.insert(words.begin(), BRUMNET_PATH);
        words.insert(words.end(), {"--headless", "--realtime", "--ipx=local", "--ipx-port=" + std::to_string(port)});
        const fs::path out = folder / (name + ".out");
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1), ::dup2(fd, 2);
            std::vector<char*> argv;
            argv.reserve(words.size() + 1);
            for (std::string& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        started.push_back(pid);
        return pid;
    }

    // ALICE: her name once the computer players play (they open their game
    // within ten seconds),
    // up soon after her match opens, and down and up again now and then;
    // then, unless 'leave' is 0, Esc at that second.
    pid_t alice(double leave, std::vector<std::string> more, double seconds = 60) {
        std::ostringstream s;
        s << "0 mouse 320 200\n5 key Space\n" << frame(10.0) << " text ALICE\n+5 key Enter\n+20 key Enter\n";
        for (double t = 14.5; t < (leave ? leave : 60) - 1; t += 4.0)
            s << frame(t) << " key Space\n" << frame(t + 3.0) << " key Space\n";
        if (leave) s << frame(leave) << " key Esc\n";
        std::ofstream(folder / "alice.script") << s.str();
        more.push_back("--play=" + (folder / "alice.script").string());
        more.push_back("--seconds=" + std::to_string(seconds));
        return start("alice", more);
    }

    static int wait_for(pid_t pid, double seconds) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > give_up) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::vector<joueur> records_of(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        return heard[name];
    }
};

// Two computer players: they come into the lobby with their names, the
// match opens, they hit ALICE, they duck, and they leave when she leaves.
TEST_F(Stations, TwoComputerPlayersAgainstAScriptedOne) {
    const pid_t margot = start("margot", {"--bot=hard", "--station=1", "--seconds=60"});
    const pid_t felix = start("felix", {"--bot=hard", "--station=2", "--seconds=60"});
    const pid_t a = alice(25.0, {"--station=0"});
    EXPECT_EQ(wait_for(a, 40), 0) << "ALICE left";
    EXPECT_EQ(wait_for(margot, 8), 0) << "MARGOT left after her";
    EXPECT_EQ(wait_for(felix, 8), 0) << "FELIX left after her";
    started.clear();
    const std::vector<joueur> her = records_of("ALICE");
    ASSERT_FALSE(her.empty());
    EXPECT_EQ(her.back().present, 0);
    std::map<int, std::string> numbers;
    numbers[her.back().num_joueur] = "ALICE";
    std::printf("ALICE: number %d\n", her.back().num_joueur);
    for (const char* name : {"MARGOT", "FELIX"}) {
        SCOPED_TRACE(name);
        const std::vector<joueur> r = records_of(name);
        ASSERT_GT(r.size(), 100u) << "in the lobby and the match under its name";
        numbers[r.back().num_joueur] = name;
        std::printf("%s: number %d, %zu records\n", name, r.back().num_joueur, r.size());
        int hits = 0, downs = 0;
        bool up = false;
        for (const joueur& j : r) {
            hits += j.perso == her.back().num_joueur && j.pts == 10;
            if (j.sy == -30) up = true;
            if (up && j.sy == 0) ++downs, up = false;
        }
        EXPECT_GT(hits, 0) << "hit ALICE";
        EXPECT_GT(downs, 0) << "ducked";
        EXPECT_EQ(r.back().present, 0) << "the leaving record";
    }
    EXPECT_EQ(numbers.size(), 3u) << "each its own number";
}

struct Ending {
    const char* what;
    bool kill;  // killed from outside; else the time limit ends it
};

// Computer players started beside a program end when it ends, however it
// ends; they have played meanwhile.
TEST_F(Stations, TheComputerPlayersStartedBesideAProgramEndWithIt) {
    for (const Ending& e : {Ending{"the time limit", false}, Ending{"killed", true}}) {
        SCOPED_TRACE(e.what);
        {
            std::lock_guard<std::mutex> lock(mutex);
            heard.clear();
        }
        const pid_t a = alice(0, {"--bots=2:easy", "--station=0"}, e.kill ? 60 : 17);
        if (e.kill) {
            std::this_thread::sleep_for(std::chrono::seconds(17));
            ::kill(a, SIGKILL);
        }
        wait_for(a, 30);
        started.clear();
        std::vector<pid_t> left;
        for (int i = 0; i < 50; ++i) {
            left = running_on(port);
            if (left.empty()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_TRUE(left.empty()) << left.size() << " still running";
        for (const char* name : {"MARGOT", "FELIX"}) EXPECT_GT(records_of(name).size(), 100u) << name;
        EXPECT_GT(records_of("ALICE").size(), 100u);
    }
}

}  // namespace
