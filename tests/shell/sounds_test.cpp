// The game's sound service: the card report, the sets, and what exit
// releases.
#include <string>

#include "modexlib/modexlib.h"
#include "pc/dos.h"
#include "pc/internal/conventional.h"
#include "pc/machine/audio.h"
#include "shell_fixture.h"

namespace {

// Each test starts with extended memory ready but no card started, so a test that needs output
// calls initsounds itself.
class Sounds : public Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        init_xms();  // chkmem's work before the sound service starts
    }

    // Five sounds of 2 KB each, under every key of the table.
    void write_all_sets() {
        // 2048 samples fill exactly 2 KB of extended memory, and the value 3 keeps a playing voice
        // apart from silence.
        std::vector<Sound> sounds;
        for (const char* key : sound_key) sounds.push_back({key, Samples(2048, 3)});
        for (int set : {1, 2, 3, 4, 5, 6, 8}) write_set(set, sounds);
    }

    // Walks the whole slot table, not just the first nbsound entries, so a sound left behind by a
    // larger set is counted too.
    static int loaded() {
        int n = 0;
        for (SOUND* s : sample) n += s != nullptr;
        return n;
    }
};

const std::string banner = "\xFE Initialising sounds - ";

TEST_F(Sounds, InitsoundsReportsTheCardOrWhyThereIsNone) {
    struct Case {
        const char* blaster;  // null: not set
        bool device;
        // Expected text after the banner. Without an H setting DMA16 reads 0 and the card reports
        // 8-bit; without D the settings are refused just as if BLASTER were missing.
        std::string report;
        bool ready;
    } cases[] = {
        {"A220 I7 D1 H5 T6", true,
         "Sound Blaster card compatible found.\n  BaseIO=220h     IRQ7     DMA8=1     DMA16=5\n"
         "  DSP version 4.05:  16-bit, Auto-initialized\n",
         true},
        {"A220 I5 D1", true,
         "Sound Blaster card compatible found.\n  BaseIO=220h     IRQ5     DMA8=1     DMA16=0\n"
         "  DSP version 4.05:  8-bit, Auto-initialized\n",
         true},
        {"A220 I5", true, "ERROR:  Invalid or non-existant BLASTER environment variable!\n", false},
        {nullptr, true, "ERROR:  Invalid or non-existant BLASTER environment variable!\n", false},
        {"A220 I5 D1", false, "ERROR:  Error initializing sound card!\n", false},
    };
    for (const Case& c : cases) {
        // The whole console is compared below, so each case needs an empty log. The settings come
        // after the reset so that it can't undo them.
        pc::reset();
        if (c.blaster)
            pc::set_env("BLASTER", c.blaster);
        else
            pc::unset_env("BLASTER");
        pc::set_sound_device_available(c.device);
        initsounds();
        EXPECT_EQ(console(), banner + c.report) << (c.blaster ? c.blaster : "no BLASTER");
        EXPECT_EQ(dspversion != 0, c.ready);
    }
}

TEST_F(Sounds, LoadingASetTwiceKeepsOneCopy) {
    write_all_sets();
    initsounds();
    // Taken after initsounds, so the difference below is the sounds alone: 5 of 2 KB make 10.
    const word before = free_xms_kb();
    loadsounds(5);
    EXPECT_EQ(nbsound, 5);
    EXPECT_EQ(loaded(), 5);
    const word after_one = free_xms_kb();
    EXPECT_EQ(before - after_one, 5 * 2);
    loadsounds(5);
    EXPECT_EQ(loaded(), 5);
    EXPECT_EQ(free_xms_kb(), after_one);
    // Set 6 has a single sound, so the other four slots of set 5 must be emptied as well.
    loadsounds(6);
    EXPECT_EQ(nbsound, 1);
    EXPECT_NE(sample[0], nullptr);
    EXPECT_EQ(loaded(), 1);
}

TEST_F(Sounds, EachSetLoadsItsCount) {
    write_all_sets();
    // Indexed by set - 1. The 0 stands for set 7, which has no file and is not loaded here.
    const int counts[] = {4, 4, 4, 6, 5, 1, 0, 1};
    for (int set : {1, 2, 3, 4, 5, 6, 8}) {
        loadsounds(byte(set));
        EXPECT_EQ(nbsound, counts[set - 1]) << "set " << set;
        EXPECT_EQ(loaded(), counts[set - 1]) << "set " << set;
        // With the total already equal to nbsound, this shows that the filled slots are the first
        // ones, without gaps.
        for (int slot = 0; slot < nbsound; ++slot) EXPECT_NE(sample[slot], nullptr) << "set " << set;
    }
}

TEST_F(Sounds, KeyMissingFromTheFileLeavesItsSlotEmptyQuietly) {
    // Three of the set's four keys; the lower-case one must still be found.
    write_set(1, {{"MUSIQUE", {1, 2}}, {"arme1", {3, 4}}, {"MONSTRE", {5, 6}}});
    loadsounds(1);
    EXPECT_NE(sample[0], nullptr);
    EXPECT_NE(sample[1], nullptr);
    EXPECT_NE(sample[2], nullptr);
    EXPECT_EQ(sample[3], nullptr);
    EXPECT_EQ(console(), "");
}

TEST_F(Sounds, MissingFileEndsTheProgramInTextMode) {
    for (bool device : {true, false}) {
        pc::reset();
        pc::set_sound_device_available(device);
        init_xms();
        initsounds();
        // Leaves text mode first, so that mode 3 at the end proves a switch back.
        init_modex();
        const std::string before = console();
        EXPECT_EQ(exit_code([] { loadsounds(3); }), 1);
        EXPECT_EQ(console().substr(before.size()), "ERROR:  Can't load sound resource file ..\\snd\\niveau3.snd\n");
        EXPECT_EQ(MK_FP(pc::bda_seg, pc::bda_video_mode)[0], 0x03) << "text mode";
    }
}

// The game's release runs first, the kit's shutdown of the card second: when
// the card lets its device go, the sounds are back already.
TEST_F(Sounds, ExitReleasesTheSoundsAndThenShutsTheCard) {
    struct Watch : Recorder {
        // No free size can equal -1, so the test also fails if the device is never closed.
        int free_at_close = -1;
        void audio_close() override {
            // Read before the close is passed on, to catch the memory as it stands at that moment.
            free_at_close = free_xms_kb();
            Recorder::audio_close();
        }
    } watch;
    pc::set_host(&watch);
    write_all_sets();
    const word empty = free_xms_kb();
    initsounds();
    loadsounds(5);
    start_sound(sample[0], 0, 1);
    EXPECT_EQ(exit_code([] { dos::exit(0); }), 0);
    EXPECT_EQ(loaded(), 0);
    EXPECT_EQ(free_xms_kb(), empty);
    EXPECT_EQ(watch.free_at_close, empty) << "the card shut down before the sounds were released";
    EXPECT_TRUE(pc::audio_open(22050, 256, [](std::int8_t*, int) {})) << "the card let the device go";
    pc::audio_close();
    // watch ends with this test, while TearDown still runs with a host set.
    pc::set_host(&recorder);
}

TEST_F(Sounds, ExitReleasesTheSoundsWithoutACard) {
    write_all_sets();
    const word empty = free_xms_kb();
    pc::set_sound_device_available(false);
    initsounds();
    loadsounds(4);
    EXPECT_EQ(exit_code([] { dos::exit(1); }), 1);
    EXPECT_EQ(loaded(), 0);
    EXPECT_EQ(free_xms_kb(), empty);
}

TEST_F(Sounds, ReinitsoundsSilencesEveryVoice) {
    write_all_sets();
    initsounds();
    loadsounds(5);
    start_sound(sample[0], 0, 1);
    start_sound(sample[1], 6, 1);
    play_for(30);
    // Proves the voices were audible, so the silence below comes from reinitsounds.
    ASSERT_NE(played.back(), 0);
    reinitsounds();
    EXPECT_TRUE(silent_from_now());
    EXPECT_EQ(start_sound(sample[0], 0, 0), 1) << "the output runs again";
}

TEST_F(Sounds, ReleaseStopsTheVoicesOfItsSlots) {
    write_all_sets();
    initsounds();
    loadsounds(1);
    start_sound(sample[0], 0, 1);
    start_sound(sample[2], 2, 1);
    // Called directly, this releases the sounds but leaves the output running: silent_from_now
    // fails when no samples arrive.
    ourexitproc();
    EXPECT_EQ(loaded(), 0);
    EXPECT_TRUE(silent_from_now());
}

TEST_F(Sounds, ShutdownsoundsLetsTheDeviceGo) {
    initsounds();
    shutdownsounds();
    EXPECT_TRUE(pc::audio_open(22050, 256, [](std::int8_t*, int) {}));
    pc::audio_close();
}

TEST_F(Sounds, WithoutACardNothingPlays) {
    write_all_sets();
    pc::set_sound_device_available(false);
    initsounds();
    loadsounds(1);
    reinitsounds();
    EXPECT_EQ(start_sound(sample[0], 0, 0), 0);
    play_for(30);
    // Stronger than silence: not even a block of zeros was pulled, though reinitsounds ran.
    EXPECT_TRUE(played.empty()) << "no output runs";
}

}  // namespace
