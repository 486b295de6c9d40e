// Two stations through a tunnel server 40 ms away, whose players end the
// animal's choice at the same moment: each takes its number before it can
// hear the other, yet they play as two numbers and hit each other.
#include "real_stations.h"
#include "serveur_tunnel.h"

namespace {

class ServeurLointain : public Stations {
protected:
    ServeurTunnel serveur{0, true, 40};
    void SetUp() override {
        Stations::SetUp();
        tunnel = "127.0.0.1:" + std::to_string(serveur.port());
        retard_reseau_ms = 40;
    }
};

TEST_F(ServeurLointain, TwoStationsTakingTheirNumbersInTheSameSecondPlayAsTwo) {
    ensemble = true;
    // match() checks that each was hit and that each had its own number
    match(2, 11.5, "two stations numbered in the same second, 40 ms from their server");
    std::set<int> numeros;
    for (auto& [nom, v] : vus) numeros.insert(v.records.back().num_joueur);
    EXPECT_EQ(numeros, (std::set<int>{0, 1}));
}

}  // namespace
