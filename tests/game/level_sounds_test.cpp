// The sounds a shot starts: which slot, on the voice of its number, played
// once.
#include <memory>

#include "game/bonus.h"
#include "game/marmotte.h"
#include "game_test.h"
#include "level_sounds_test.h"
#include "pc/smix.h"

namespace {

class LevelSounds : public GameTest {
protected:
    void SetUp() override {
        pc::set_host(&recorder_);
        GameTest::SetUp();
        data = std::make_unique<MadeUpData>();
        write_sounds(data->snd(), 2);
        init_xms();
        initsounds();
        loadsounds(2);
        for (spritetyp& s : monstre) s = solid(10, 10, 1);
        for (int i = 11; i <= 15; ++i) bonus[i] = solid(8, 8, 2);
    }
    void TearDown() override {
        for (spritetyp& s : monstre) freesprite(&s);
        for (spritetyp& s : bonus) freesprite(&s);
        ourexitproc();
        pc::set_host(nullptr);
        pc::reset();
    }
    // The slots heard in the next 50 ms, a bit each.
    int heard() {
        recorder_.played.clear();
        pc::wait_until(pc::clock_dots() + pc::ns_to_dots(50'000'000));
        int bits = 0;
        for (std::int8_t v : recorder_.played) bits |= v;
        return bits;
    }

    Recorder recorder_;
    std::unique_ptr<MadeUpData> data;
    spritetyp monstre[6]{}, bonus[16]{};
};

struct ShotCase {
    const char* name;
    bool bazooka;  // else the plain hit test
    word x;        // the marmot covers 100 to 110
    word ammo;
    std::int16_t bazouk;
    int slot;  // heard, or -1
};

TEST_F(LevelSounds, EachShotStartsItsSlotOnItsVoiceOnce) {
    const ShotCase cases[] = {
        {"a marmot hit squeaks", false, 105, 0, 0, 1},
        {"a miss is silent", false, 150, 0, 0, -1},
        {"the bazooka, and no squeak for its hits", true, 105, 2, 0, 3},
        {"the bazooka while its explosion runs", true, 105, 2, 1, 2},
        {"the bazooka without rockets", true, 105, 0, 0, 2},
    };
    for (const ShotCase& t : cases) {
        SCOPED_TRACE(t.name);
        auto shoots = [&] {
            marmotte m{100, 95, 100, 5, 0, 0};
            joueur j{};
            initjoueur(&j);
            j.x = t.x, j.y = 98;
            j.arme[1] = 1, j.ammo[1] = t.ammo;
            std::int16_t bazouk = t.bazouk;
            if (t.bazooka)
                tirbazooka(&j, &m, 1, bonus, &bazouk);
            else
                testmarmotte(&m, &j, monstre);
        };
        shoots();
        EXPECT_EQ(heard(), t.slot < 0 ? 0 : 1 << t.slot);
        EXPECT_EQ(heard(), 0);  // it does not loop
        if (t.slot < 0) continue;
        shoots();
        stop_sound(t.slot);
        EXPECT_EQ(heard(), 0) << "not on voice " << t.slot;
    }
}

}  // namespace
