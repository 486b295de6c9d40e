// The sounds a shot starts: which slot, on the voice of its number, played
// once.
#include <memory>

#include "game/bonus.h"
#include "game/marmotte.h"
#include "jeu_test.h"
#include "pc/smix.h"
#include "sons_test.h"

namespace {

// A fixture that hears sounds through the samples the machine plays: the recorder is the host, and
// a made-up level 2 set gives each slot its own bit.
class Sons : public Jeu {
protected:
    // The order matters: the recorder becomes the host before the base set-up runs, and the level
    // 2 sound file is written before loadsounds(2) reads it.
    void SetUp() override {
        pc::set_host(&enregistreur);
        Jeu::SetUp();
        donnees = std::make_unique<Donnees>();
        ecrit_sons(donnees->snd(), 2);
        init_xms();
        initsounds();
        loadsounds(2);
        for (spritetyp& s : monstre) s = uni(10, 10, 1);
        for (int i = 11; i <= 15; ++i) bonus[i] = uni(8, 8, 2);
    }
    // The host is taken off here, while the recorder, a member of the fixture, still exists.
    void TearDown() override {
        for (spritetyp& s : monstre) freesprite(&s);
        for (spritetyp& s : bonus) freesprite(&s);
        ourexitproc();
        pc::set_host(nullptr);
        pc::reset();
    }
    // The slots heard in the next 50 ms, a bit each.
    int entendus() {
        // What was played earlier is dropped, so a second call hears just the next 50 ms. Slot 3
        // alone gives 1 << 3 = 8, and silence gives 0.
        enregistreur.played.clear();
        pc::wait_until(pc::clock_dots() + pc::ns_to_dots(50'000'000));
        int bits = 0;
        for (std::int8_t v : enregistreur.played) bits |= v;
        return bits;
    }

    Recorder enregistreur;
    std::unique_ptr<Donnees> donnees;
    spritetyp monstre[6]{}, bonus[16]{};
};

struct Tir {
    const char* cas;
    bool bazooka;  // else the plain hit test
    word x;        // the marmot covers 100 to 110
    word ammo;
    std::int16_t bazouk;
    int slot;  // heard, or -1
};

TEST_F(Sons, EachShotStartsItsSlotOnItsVoiceOnce) {
    const Tir cas[] = {
        {"a marmot hit squeaks", false, 105, 0, 0, 1},
        {"a miss is silent", false, 150, 0, 0, -1},
        {"the bazooka, and no squeak for its hits", true, 105, 2, 0, 3},
        {"the bazooka while its explosion runs", true, 105, 2, 1, 2},
        {"the bazooka without rockets", true, 105, 0, 0, 2},
    };
    for (const Tir& t : cas) {
        SCOPED_TRACE(t.cas);
        // Marmot, player and bazouk are built anew at each call, so the second shot starts from
        // the same state as the first.
        auto tire = [&] {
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
        tire();
        EXPECT_EQ(entendus(), t.slot < 0 ? 0 : 1 << t.slot);
        EXPECT_EQ(entendus(), 0);  // it does not loop
        if (t.slot < 0) continue;
        // The same shot again, but the voice with the slot's number is stopped before time passes.
        // Silence then proves that the sound was on that voice.
        tire();
        stop_sound(t.slot);
        EXPECT_EQ(entendus(), 0) << "not on voice " << t.slot;
    }
}

}  // namespace
