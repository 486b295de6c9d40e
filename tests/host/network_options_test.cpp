// The machine options of network play: the relay's address and room, and
// --realtime, which is headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/machine_options.h"

namespace {

host::MachineOptions options(std::vector<std::string> words) {
    words.insert(words.begin(), "brumnet");
    std::vector<char*> p;
    p.reserve(words.size() + 1);
    for (std::string& w : words) p.push_back(w.data());
    p.push_back(nullptr);
    int argc = int(words.size());
    return host::take_machine_options(argc, p.data());
}

TEST(NetworkOptions, ARelaysAddressAndRoom) {
    const struct {
        const char* url;
        bool tls;
        const char* host;
        int port;
        const char* path;
    } cas[] = {
        {"ws://relay.example:1900/ipx/salle", false, "relay.example", 1900, "/ipx/salle"},
        {"ws://10.0.0.2/ipx/a", false, "10.0.0.2", 80, "/ipx/a"},
        {"wss://relay.example/ipx/b", true, "relay.example", 443, "/ipx/b"},
        {"wss://relay.example:8443/rooms/ipx/c", true, "relay.example", 8443, "/rooms/ipx/c"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.url);
        const auto o = options({std::string("--ipx=") + c.url});
        EXPECT_EQ(o.ipx, host::MachineOptions::Ipx::relay);
        EXPECT_EQ(o.relay.tls, c.tls);
        EXPECT_EQ(o.relay.host, c.host);
        EXPECT_EQ(o.relay.port, c.port);
        EXPECT_EQ(o.relay.path, c.path);
    }
}

TEST(NetworkOptions, ARelayWithoutARoomOrANameOrWithABadPortIsRefused) {
    const struct {
        const char* url;
        const char* says;
    } cas[] = {
        {"ws://relay.example", "needs a room"},
        {"ws://relay.example/ipx/", "needs a room"},
        {"ws://relay.example:1900", "needs a room"},
        {"ws:///ipx/a", "needs the relay's name"},
        {"ws://:1900/ipx/a", "needs the relay's name"},
        {"ws://relay.example:0/ipx/a", "port 1 to 65535"},
        {"ws://relay.example:65536/ipx/a", "port 1 to 65535"},
        {"ws://relay.example:x/ipx/a", "not a number"},
        {"http://relay.example/ipx/a", "ws://HOST[:PORT]/ipx/ROOM"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.url);
        try {
            options({std::string("--ipx=") + c.url});
            ADD_FAILURE() << "accepted";
        } catch (const host::OptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(NetworkOptions, RealtimeIsHeadless) {
    for (const auto& words : {std::vector<std::string>{"--realtime"}, {"--realtime", "--headless"},
                              {"--headless", "--realtime"}}) {
        const auto o = options(words);
        EXPECT_TRUE(o.realtime);
        EXPECT_TRUE(o.headless) << "no window opens";
    }
    EXPECT_FALSE(options({"--headless"}).realtime);
    EXPECT_NE(std::string(host::machine_options_help()).find("--realtime          headless (it implies --headless)"),
              std::string::npos);
}

}  // namespace
