// brumnet on a real network: stations in network namespaces of their own,
// on the local network, through a tunnel server, and as windows.
#include "real_stations.h"

namespace {

TEST_F(Lan, TwoStationsPlayAMatch) { match(2, 11.5, "two stations"); }

TEST_F(Lan, FourStationsPlayAMatch) {
    const std::string dir = CAPTURES_DIR;
    match(4, 16.5, "four stations", 0, true,
          {"--shot=" + std::to_string(frame(15.5)) + ":" + dir + "/brumnet_match4.png", "", "",
           "--shot=" + std::to_string(frame(name_time(3) + 0.6)) + ":" + dir + "/brumnet_lobby4.png"});
}

TEST_F(Lan, TwoStationsWithAFifthOfThePacketsLost) {
    // the second player's one record of the search may be lost: the first
    // then learns of it from its match records, the time of two fades later
    match_delay_s = 2.5;
    match(2, 14.0, "two stations, 20% loss", 20, false);
}

TEST_F(Lan, TwoStationsUnderAFloodOfJunk) {
    flood(add_computer("flooder", 200), in_match(1) - 0.5, 11.5 - in_match(1));
    // the junk's game packets take receive slots too: fewer records arrive,
    // but the frames keep their pace
    match(2, 11.5, "two stations under a junk flood", 0, false);
}

}  // namespace

namespace {

// Debian's dosbox as the tunnel server, headless (SDL's dummy drivers), its
// start-up command starting the server on a port of this computer.
class TunnelDosbox : public Stations {
protected:
    pid_t dosbox = -1;
    void SetUp() override {
        Stations::SetUp();
        if (!sh("command -v dosbox")) {
            GTEST_SKIP() << "Debian's dosbox is not installed (apt-get install dosbox): no real tunnel server";
        }
        const int p = 21300 + ::getpid() % 600;
        tunnel = "127.0.0.1:" + std::to_string(p);
        const fs::path conf = folder / "dosbox.conf";
        std::ofstream(conf) << "[sdl]\noutput=surface\n[mixer]\nnosound=true\n[ipx]\nipx=true\n"
                               "[autoexec]\nipxnet startserver "
                            << p << "\n";
        dosbox = spawn(folder / "dosbox.out", {"dosbox", "-conf", conf.string()},
                       {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        // up once it answers a registration
        pc::TunnelOptions o;
        o.host = "127.0.0.1";
        o.port = word(p);
        std::string why;
        bool ready = false;
        for (int i = 0; i < 5 && !ready; ++i) ready = pc::tunnel_link(o)->start(why);
        ASSERT_TRUE(ready) << "dosbox's tunnel server: " << why;
    }
    void TearDown() override {
        Stations::TearDown();
        if (dosbox > 0) {
            ::kill(dosbox, SIGKILL);
            ::waitpid(dosbox, nullptr, 0);
        }
    }
};

TEST_F(TunnelDosbox, TwoStationsPlayAMatchThroughTheServer) {
    match(2, 11.5, "two stations through dosbox's tunnel server");
    EXPECT_EQ(heard_from_lan.load(), 0) << "the local network's stations do not see them";
}

}  // namespace

namespace {

// Two windows on one computer, each its own station, on a virtual X server.
class Windows : public Stations {
protected:
    pid_t xvfb = -1;
    void SetUp() override {
        Stations::SetUp();
        if (!sh("command -v Xvfb")) {
            GTEST_SKIP() << "no Xvfb here (apt-get install xvfb): the windows are not opened";
        }
        local_port = 24000 + ::getpid() % 8000;
        // the first free display, whose number Xvfb writes once it is ready
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        xvfb = spawn(folder / "xvfb.out", {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                                           "-nolisten", "tcp"});
        ::close(fds[1]);
        char read_back[16] = {};
        const ssize_t n = ::read(fds[0], read_back, sizeof read_back - 1);
        ::close(fds[0]);
        ASSERT_GT(n, 0) << "Xvfb did not start";
        display = ":" + std::string(read_back, std::strcspn(read_back, "\n"));
    }
    void TearDown() override {
        Stations::TearDown();
        if (xvfb > 0) {
            ::kill(xvfb, SIGTERM);
            ::waitpid(xvfb, nullptr, 0);
        }
    }
};

TEST_F(Windows, TwoWindowsOnOneComputerPlayAMatch) {
    ips_min = 40;
    // On a busy computer one window may open a second or two after the
    // other. The first one's match then starts late by as much, and the
    // second one's keys come that much later than the first one's: the keys
    // wait, and the shooting lasts long enough for both to be up together.
    match_delay_s = 2.5;
    match(2, 13.5 + match_delay_s, "two windows on one computer");
}

}  // namespace
