// brumnet through a WebSocket relay: two headless stations in one room play
// a match; a station of another room hears nothing of it.
#include "real_stations.h"
#include "relay.h"

namespace {

class OneRelay : public Stations {
protected:
    Relay server;
    void SetUp() override {
        Stations::SetUp();
        ASSERT_NE(server.port(), 0) << "the tests' relay did not start";
        relay = server.port();
    }
};

TEST_F(OneRelay, TwoStationsInOneRoomPlayAMatch) {
    match(2, 11.5, "two stations in one room of a relay");
    EXPECT_EQ(heard_from_lan.load(), 0) << "the station of another room heard them";
}

}  // namespace
