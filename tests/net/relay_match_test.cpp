// brumnet through a WebSocket relay: two headless stations in one room play
// a match; a station of another room hears nothing of it.
#include "real_stations.h"
#include "relais.h"

namespace {

class UnRelais : public Stations {
protected:
    Relais serveur;
    void SetUp() override {
        Stations::SetUp();
        ASSERT_NE(serveur.port(), 0) << "the tests' relay did not start";
        relais = serveur.port();
    }
};

TEST_F(UnRelais, TwoStationsInOneRoomPlayAMatch) {
    match(2, 11.5, "two stations in one room of a relay");
    EXPECT_EQ(entendus_du_lan.load(), 0) << "the station of another room heard them";
}

}  // namespace
