// The network program's copy of the library: jour works on palette alone.
#include "modex_test.h"

TEST_F(Modex, NetworkJourStepsPaletteWithoutReadingTheCard) {
    byte card[768] = {};
    card[96] = 20;
    setpal(card);
    std::fill_n(palette, 768, byte(0));
    palette[96] = 50;
    palette[281] = 3;
    jour();
    getpal(card);
    EXPECT_EQ(card[96], 51);
    EXPECT_EQ(card[281], 2);
    EXPECT_EQ(palette[96], 51);
}
