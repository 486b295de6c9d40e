#include "game/assets.h"

#include <memory>

#include "sheets_test.h"

namespace {

using namespace leveldata;

constexpr std::int16_t empty = -1;  // width of a sprite nobody cut

class Assets : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        data = std::make_unique<MadeUpData>();
        write_sheets(data->pcx());
        drain();
    }
    void TearDown() override { drain(); }
    // Frees what was cut and marks every element as never cut.
    void drain() {
        for (auto* tab : {monstre, decor, bonus, chiffre})
            for (int i = 0; i < 17; ++i) clear(tab[i]);
        clear(soleil);
        for (marmotte& m : mar) m = {-7, -7, -7, -7, 77, 77};
    }
    static void clear(spritetyp& s) {
        freesprite(&s);
        s = {};
        s.dtx = empty;
    }
    spritetyp* array_of(tableau t) {
        switch (t) {
        case tableau::monstre: return monstre;
        case tableau::decor: return decor;
        case tableau::soleil: return &soleil;
        case tableau::bonus: return bonus;
        case tableau::chiffre: return chiffre;
        }
        return nullptr;
    }
    // The picture was cut from its own sheet, at its place, with its size
    // and start values.
    void check(const piece& p, const char* file) {
        const spritetyp& s = array_of(p.dest)[p.dest == tableau::soleil ? 0 : p.index];
        SCOPED_TRACE(std::string(file) + " element " + std::to_string(p.index));
        ASSERT_EQ(s.dtx, p.w);
        ASSERT_EQ(s.dty, p.h);
        const int f = sheet_number(file);
        EXPECT_EQ(first_pixel(s, 0), pattern(f, p.x, p.y));
        EXPECT_EQ(first_pixel(s, p.h - 1), pattern(f, p.x, p.y + p.h - 1));
        EXPECT_EQ(s.px, p.px);
        EXPECT_EQ(s.py, p.py);
        EXPECT_EQ(s.vx, p.vx);
        EXPECT_EQ(s.vy, p.vy);
    }

    std::unique_ptr<MadeUpData> data;
    spritetyp monstre[17]{}, decor[17]{}, bonus[17]{}, chiffre[17]{}, soleil{};
    marmotte mar[9]{};
};

TEST_F(Assets, EveryLevelCutsEachPictureFromItsOwnSheet) {
    for (const niveau& l : niveaux) {
        SCOPED_TRACE("level " + std::to_string(l.numero));
        loadmon(monstre, decor, mar, &soleil, bonus, l.numero);
        for (const sheet& s : l.sheets)
            for (const piece& p : s.cuts) check(p, s.file);
        for (std::size_t i = 0; i < l.marmots.size(); ++i) {
            EXPECT_EQ(mar[i].x, l.marmots[i].x);
            EXPECT_EQ(mar[i].y, l.marmots[i].y);
            EXPECT_EQ(mar[i].cache, l.marmots[i].y);
            EXPECT_EQ(mar[i].t, 0);
            EXPECT_EQ(mar[i].typspr, l.marmots[i].typspr);
            EXPECT_EQ(mar[i].sprbase, l.marmots[i].typspr);
        }
        drain();
    }
}

TEST_F(Assets, Level1Marmot0StandsInItsHole) {
    loadmon(monstre, decor, mar, &soleil, bonus, 1);
    EXPECT_EQ(mar[0].x, 150);
    EXPECT_EQ(mar[0].t, 0);
    EXPECT_EQ(mar[0].cache, 199);
    EXPECT_EQ(mar[0].sprbase, 0);
    EXPECT_EQ(mar[6].typspr, 1);
    EXPECT_EQ(bonus[2].vy, 50);
}

TEST_F(Assets, Levels3And4HaveNoPicturesOfKind1) {
    for (std::int16_t n : {3, 4}) {
        loadmon(monstre, decor, mar, &soleil, bonus, n);
        EXPECT_EQ(monstre[1].dtx, empty) << n;
        EXPECT_EQ(monstre[4].dtx, empty) << n;
        EXPECT_EQ(soleil.dtx, empty) << n;
        drain();
    }
}

TEST_F(Assets, TheMatchTouchesNoMarmotNorBonus) {
    // Null arrays: any write to them would crash.
    loadmon(monstre, decor, nullptr, &soleil, nullptr, 99);
    EXPECT_EQ(soleil.dtx, 319);
    EXPECT_EQ(soleil.dty, 155);
    EXPECT_EQ(decor[5].px, 284);
    EXPECT_EQ(monstre[3].dtx, 14);
    EXPECT_EQ(decor[6].dtx, empty);
    EXPECT_EQ(monstre[4].dtx, empty);
}

TEST_F(Assets, AnUnknownLevelLoadsNothing) {
    std::fill_n(vscreen, 64000, byte(9));
    for (std::int16_t n : {0, 5, 98, 100}) {
        loadmon(monstre, decor, mar, &soleil, bonus, n);
        loadchiffres(chiffre, n);
    }
    EXPECT_EQ(vscreen[0], 9);
    EXPECT_EQ(monstre[0].dtx, empty);
    EXPECT_EQ(chiffre[0].dtx, empty);
    EXPECT_EQ(mar[0].x, -7);
}

TEST_F(Assets, LoadchiffresCutsDigitsAtTheSheetsPitch) {
    for (const chiffres& h : hud) {
        SCOPED_TRACE("level " + std::to_string(h.numero));
        loadchiffres(chiffre, h.numero);
        const int f = sheet_number(h.file);
        for (int d = 0; d < 10; ++d) {
            ASSERT_EQ(chiffre[d].dtx, 24);
            EXPECT_EQ(first_pixel(chiffre[d], 0), pattern(f, h.pas * d, 0)) << d;
        }
        for (const piece& p : h.hud) check(p, h.file);
        drain();
    }
    loadchiffres(chiffre, 1);
    EXPECT_EQ(first_pixel(chiffre[9], 0), pattern(sheet_number("score01.pcx"), 207, 0));
    EXPECT_EQ(chiffre[14].px, -250);
    drain();
    loadchiffres(chiffre, 2);
    EXPECT_EQ(first_pixel(chiffre[9], 0), pattern(sheet_number("score02.pcx"), 216, 0));
}

}  // namespace
