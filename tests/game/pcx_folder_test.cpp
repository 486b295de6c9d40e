// The network program's setting of the loaders: bare names in the working
// directory.
#include "game/assets.h"
#include "game/hud.h"

#include "sheets_test.h"

namespace {

class PcxFolder : public ::testing::Test {
protected:
    // The working directory outlives a reset: the next test finds C:\BIN.
    void TearDown() override {
        dossier_pcx = "..\\pcx\\";
        pc::set_cwd("C:\\BIN");
    }
};

TEST_F(PcxFolder, TheNetworkProgramLoadsTheMatchAndTheLettersFromTheWorkingDirectory) {
    pc::reset();
    const MadeUpData d;
    // A folder where the game's ..\pcx\ holds nothing.
    std::filesystem::create_directories(d.pcx() / "net");
    write_sheets(d.pcx() / "net");
    pc::set_cwd("C:\\PCX\\NET");
    dossier_pcx = "";
    spritetyp monstre[4]{}, decor[6]{}, cache{}, alpha[nb_glyphes]{};
    loadmon(monstre, decor, nullptr, &cache, nullptr, 99);
    loadalpha(alpha);
    EXPECT_EQ(cache.dtx, 319);
    EXPECT_EQ(first_pixel(cache, 154), pattern(sheet_number("sprite11.pcx"), 0, 154));
    EXPECT_EQ(first_pixel(decor[2], 0), pattern(sheet_number("decor10.pcx"), 90, 128));
    EXPECT_EQ(first_pixel(monstre[3], 0), pattern(sheet_number("sprite12.pcx"), 94, 0));
    EXPECT_EQ(first_pixel(alpha[42], 0), pattern(sheet_number("alpha01.pcx"), 294, 0));
    for (std::span<spritetyp> tab :
         {std::span<spritetyp>(monstre), std::span<spritetyp>(decor), std::span<spritetyp>(alpha)})
        for (spritetyp& s : tab) freesprite(&s);
    freesprite(&cache);
}

}  // namespace
