#include "pc/sound/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace {

using Samples = std::vector<std::int8_t>;

// A mixer over sounds held in a table, numbered as the driver's handles.
struct MixerTest : ::testing::Test {
    std::map<word, Samples> sounds;
    pc::Mixer mixer{[this](word source, dword offset, int count) -> const std::int8_t* {
        auto it = sounds.find(source);
        if (it == sounds.end() || offset + count > it->second.size()) return nullptr;
        return it->second.data() + offset;
    }};

    void SetUp() override { mixer.start_output(); }

    word add(Samples s) {
        word handle = word(sounds.size() + 1);
        sounds[handle] = std::move(s);
        return handle;
    }
    bool start(word source, word id, bool loop = false) {
        return mixer.start(source, dword(sounds[source].size()), id, loop);
    }
    Samples block(int n) {
        Samples out(n, 99);
        mixer.mix(out.data(), n);
        return out;
    }
};

TEST_F(MixerTest, SumIsClippedToTheOutputRange) {
    struct Case {
        Samples voices;
        int expected;
    } cases[] = {
        // clang-format off
        {{100, 100, 100}, 127},
        {{-100, -100, -100}, -128},
        {{100, -50}, 50},
        {{127, 127, 127, 127, 127, 127, 127, 127}, 127},
        {{-128, 127}, -1},
        // clang-format on
    };
    for (const Case& c : cases) {
        mixer.start_output();
        sounds.clear();
        for (std::int8_t v : c.voices) ASSERT_TRUE(start(add({v, v}), 0));
        EXPECT_EQ(block(2), Samples(2, std::int8_t(c.expected))) << "voices: " << c.voices.size();
    }
}

TEST_F(MixerTest, NinthVoiceIsRefusedUntilOneIsFree) {
    word s = add(Samples(64, 1));
    for (int id = 0; id < pc::Mixer::voices; ++id) EXPECT_TRUE(start(s, word(id))) << id;
    EXPECT_FALSE(start(s, 8));
    EXPECT_EQ(block(4), Samples(4, 8));  // the refused sound is not played
    mixer.stop(3);
    EXPECT_TRUE(start(s, 8));
    EXPECT_FALSE(start(s, 9));
}

TEST_F(MixerTest, StopEndsEveryVoiceOfTheIdentifierFromTheNextBlock) {
    word a = add(Samples(16, 10)), b = add(Samples(16, 1));
    start(a, 2);
    start(a, 2);
    start(b, 5);
    EXPECT_EQ(block(4), Samples(4, 21));
    mixer.stop(2);
    EXPECT_EQ(block(4), Samples(4, 1));
    mixer.stop(7);  // no voice of that identifier: nothing changes
    EXPECT_EQ(block(4), Samples(4, 1));
}

TEST_F(MixerTest, LoopingSoundWrapsAndOtherSoundEndsAndFreesItsVoice) {
    word looped = add({1, 2, 3}), once = add({10, 20});
    start(looped, 0, true);
    start(once, 1);
    EXPECT_EQ(block(8), (Samples{11, 22, 3, 1, 2, 3, 1, 2}));
    EXPECT_EQ(block(4), (Samples{3, 1, 2, 3}));
    // The ended voice is free again: seven more fit beside the loop.
    for (int i = 0; i < pc::Mixer::voices - 1; ++i) EXPECT_TRUE(start(once, 1));
    EXPECT_FALSE(start(once, 1));
}

TEST_F(MixerTest, SoundLongerThanABlockContinuesInTheNext) {
    Samples ramp(1100);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = std::int8_t(i % 100);
    start(add(ramp), 0);
    Samples played = block(700);  // more than one mixing piece
    Samples rest = block(700);
    played.insert(played.end(), rest.begin(), rest.end());
    Samples expected = ramp;
    expected.resize(1400, 0);
    EXPECT_EQ(played, expected);
}

TEST_F(MixerTest, ForgottenOrVanishedSoundFallsSilent) {
    word a = add(Samples(16, 5)), b = add(Samples(16, 7));
    start(a, 0);
    start(b, 1);
    mixer.forget(a);
    EXPECT_EQ(block(2), Samples(2, 7));
    sounds.erase(b);  // its memory went away under the voice
    EXPECT_EQ(block(2), Samples(2, 0));
}

// Blocks nobody hears move the voices on as mixed ones do: a sound ends, a
// loop wraps, a voice comes free at the same sample.
TEST_F(MixerTest, UnheardBlocksMoveTheVoicesOnAsHeardOnes) {
    word looped = add({1, 2, 3}), once = add(Samples(700, 10));
    start(looped, 0, true);
    start(once, 1);
    mixer.mix(nullptr, 600);  // more than one mixing piece
    EXPECT_EQ(block(4), (Samples{1 + 10, 2 + 10, 3 + 10, 1 + 10}));
    mixer.mix(nullptr, 95);
    EXPECT_EQ(block(3), (Samples{1 + 10, 2, 3})) << "the sound ends with its 700th sample";
    for (int i = 0; i < pc::Mixer::voices - 1; ++i) EXPECT_TRUE(start(once, 1));
    EXPECT_FALSE(start(once, 1)) << "its voice came free, the loop's did not";
}

TEST_F(MixerTest, OutputOffIsSilentAndTakesNoVoice) {
    word s = add(Samples(16, 5));
    start(s, 0);
    mixer.stop_output();
    EXPECT_EQ(block(4), Samples(4, 0));
    EXPECT_FALSE(start(s, 0));
    mixer.start_output();  // a restart begins with every voice free
    EXPECT_EQ(block(4), Samples(4, 0));
}

// The audio thread mixes while the main flow starts and stops voices (this
// one is meant for the thread sanitizer as much as for the plain build).
TEST_F(MixerTest, MixingAlongsideStartsAndStopsStaysInRange) {
    word s = add(Samples(300, 1));
    std::atomic<int> blocks{0};
    std::atomic<bool> in_range{true};
    std::thread audio([&] {
        Samples out(256);
        while (blocks < 2000) {
            mixer.mix(out.data(), int(out.size()));
            for (std::int8_t v : out)
                if (v < 0 || v > pc::Mixer::voices) in_range = false;
            ++blocks;
        }
    });
    for (int round = 0; blocks < 2000; ++round) {
        start(s, word(round % 3), round % 2 == 0);
        if (round % 5 == 0) mixer.stop(word(round % 3));
    }
    audio.join();
    EXPECT_TRUE(in_range);
}

}  // namespace
