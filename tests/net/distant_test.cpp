// Two stations through a tunnel server 40 ms away, whose players end the
// animal's choice at the same moment: each takes its number before it can
// hear the other, yet they play as two numbers and hit each other.
#include "real_stations.h"
#include "tunnel_server.h"

namespace {

class DistantServer : public Stations {
protected:
    TunnelServer server{0, true, 40};
    void SetUp() override {
        Stations::SetUp();
        tunnel = "127.0.0.1:" + std::to_string(server.port());
        network_delay_ms = 40;
    }
};

TEST_F(DistantServer, TwoStationsTakingTheirNumbersInTheSameSecondPlayAsTwo) {
    together = true;
    // match() checks that each was hit and that each had its own number
    match(2, 11.5, "two stations numbered in the same second, 40 ms from their server");
    std::set<int> numbers;
    for (auto& [name, v] : seen) numbers.insert(v.records.back().num_joueur);
    EXPECT_EQ(numbers, (std::set<int>{0, 1}));
}

}  // namespace
