// The sound files the build made, judged by the figures a listener would
// notice: clipping when voices pile up, clicks at loop seams, effects that
// overrun the moment they are started again, files too big to load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/lib/pcxdecode.h"
#include "content/lib/snddecode.h"

namespace {

using Samples = std::vector<int8_t>;
using Set = std::map<std::string, Samples>;

std::string file_of(int set) { return std::string(BRUMELT_DATA_DIR) + "/snd/niveau" + std::to_string(set) + ".snd"; }

Set read_set(int set) {
    Set out;
    for (content::Sound& s : content::decode_snd(content::read_file(file_of(set)))) out.emplace(s.key, s.samples);
    return out;
}

int peak(const Samples& s) {
    int p = 0;
    for (int8_t v : s) p = std::max(p, std::abs(int(v)));
    return p;
}

constexpr double rate = 22050, frame_hz = 70.086;
const int sets[] = {1, 2, 3, 4, 5, 6, 8};

// The sounds started with the loop flag.
bool loops(int set, const std::string& key) {
    return (set == 5 && (key == "MUSIQUE" || key == "MONSTRE")) || (set == 6 && key == "MUSIQUE");
}

TEST(SoundFiles, ReadBackWhatWasWrittenAndRefuseACutFile) {
    const std::vector<content::Sound> sounds = {{"MUSIQUE", {1, -2, 3}}, {"ARME1", {-127, 127}}};
    std::vector<uint8_t> file = content::encode_snd(sounds);
    std::vector<content::Sound> back = content::decode_snd(file);
    ASSERT_EQ(back.size(), 2u);
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].key, sounds[i].key);
        EXPECT_EQ(back[i].samples, sounds[i].samples);
    }
    file.pop_back();
    EXPECT_THROW(content::decode_snd(file), std::runtime_error);
}

TEST(Sounds, LeaveHeadroomForTheVoicesBesideThemAndAreHeard) {
    for (int set : sets) {
        for (const auto& [key, s] : read_set(set)) {
            SCOPED_TRACE(file_of(set) + " " + key);
            // A level's sounds under the music and three effects, a screen's
            // effect over its beds: each sum stays inside the mixer's range.
            EXPECT_LE(peak(s), set <= 4 ? 32 : 40);
            EXPECT_GE(peak(s), 12);
            // Soft-limited, never clipped: no sample at the 8-bit limit.
            EXPECT_LT(peak(s), 127);
        }
    }
}

double rms_db(const std::vector<int>& s) {
    double sum = 0;
    for (int v : s) sum += double(v) * v;
    return 20 * std::log10(std::sqrt(sum / double(s.size())) / 128);
}

std::vector<int> widened(const Samples& s, size_t n) { return {s.begin(), s.begin() + long(std::min(n, s.size()))}; }

// What each screen plays, as the mixer adds it up: the title the menu's
// groove alone, the menu its tune over the groove, the credits and high
// scores their tunes, a level its first minute of music. They sound alike
// loud, within 2 dB.
TEST(Sounds, EveryScreenAndLevelPlaysAtOneLoudness) {
    const Set menu = read_set(5);
    std::vector<int> both = widened(menu.at("MONSTRE"), SIZE_MAX);
    for (size_t i = 0; i < both.size(); ++i) both[i] += menu.at("MUSIQUE").at(i);
    const std::vector<std::pair<std::string, std::vector<int>>> screens = {
        {"title", widened(menu.at("MONSTRE"), SIZE_MAX)},
        {"menu", both},
        {"credits", widened(read_set(6).at("MUSIQUE"), SIZE_MAX)},
        {"high scores", widened(read_set(8).at("MUSIQUE"), SIZE_MAX)},
        {"level 1", widened(read_set(1).at("MUSIQUE"), size_t(60 * rate))},
        {"level 2", widened(read_set(2).at("MUSIQUE"), size_t(60 * rate))},
        {"level 3", widened(read_set(3).at("MUSIQUE"), size_t(60 * rate))},
        {"level 4", widened(read_set(4).at("MUSIQUE"), size_t(60 * rate))},
    };
    double quietest = 0, loudest = -100;
    for (const auto& [name, s] : screens) {
        const double db = rms_db(s);
        SCOPED_TRACE(name + ": " + std::to_string(db) + " dBFS");
        EXPECT_GE(db, -20.0);  // loud enough to carry over a PC's fan
        quietest = std::min(quietest, db);
        loudest = std::max(loudest, db);
    }
    EXPECT_LE(loudest - quietest, 2.0);
}

TEST(Sounds, OneShotsStartAndEndInSilence) {
    for (int set : sets) {
        for (const auto& [key, s] : read_set(set)) {
            if (loops(set, key)) continue;
            SCOPED_TRACE(file_of(set) + " " + key);
            ASSERT_FALSE(s.empty());
            EXPECT_LE(std::abs(int(s.front())), 1);
            EXPECT_LE(std::abs(int(s.back())), 1);
        }
    }
}

// A tail that dies away reaches the output's last step at its very end; one
// that sinks under it first leaves a hole of digital silence before the end.
TEST(Sounds, OneShotsDieAwayWithoutAHoleOfSilence) {
    for (int set : sets) {
        for (const auto& [key, s] : read_set(set)) {
            if (loops(set, key)) continue;
            SCOPED_TRACE(file_of(set) + " " + key);
            size_t run = 0, longest = 0;
            for (size_t i = s.size() - std::min(s.size(), size_t(rate / 2)); i < s.size(); ++i) {
                run = s[i] == 0 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            EXPECT_LT(double(longest) / rate, 0.015);
        }
    }
}

TEST(Sounds, LoopsRunOnWithoutAClick) {
    for (int set : {5, 6}) {
        for (const auto& [key, s] : read_set(set)) {
            if (!loops(set, key)) continue;
            SCOPED_TRACE(file_of(set) + " " + key);
            ASSERT_GT(s.size(), size_t(rate));
            // A click is a step bigger than the sound's own motion around it:
            // the step from the last sample back to the first must not be
            // bigger than the steps of the 3 ms on either side.
            const size_t n = s.size(), near = 64;
            int around = 2;
            for (size_t i = 1; i < near; ++i)
                around = std::max({around, std::abs(s[i] - s[i - 1]), std::abs(s[n - i] - s[n - i - 1])});
            EXPECT_LE(std::abs(s.front() - s.back()), around);
        }
    }
}

TEST(Sounds, MenuBedsStayInStepAndFitTogether) {
    Set menu = read_set(5);
    const Samples &tune = menu.at("MUSIQUE"), &groove = menu.at("MONSTRE");
    // Both start together and loop on their own: only equal lengths keep them in step.
    ASSERT_EQ(tune.size(), groove.size());
    Samples both(tune.size());
    for (size_t i = 0; i < tune.size(); ++i) both[i] = int8_t(tune[i] + groove[i]);
    EXPECT_LE(peak(both), 64);
}

struct Timed {
    int set;
    const char* key;
    double every_s;  // how soon the same sound is started again
};

TEST(Sounds, RepeatedEffectsEndBeforeTheirNextStart) {
    const Timed cases[] = {
        {1, "ARME2", 6 / frame_hz},  // automatic fire, every sixth frame
        {5, "ARME1", 0.300},         // the title's quick pictures
    };
    for (const Timed& c : cases) {
        SCOPED_TRACE(file_of(c.set) + " " + c.key);
        EXPECT_LT(double(read_set(c.set).at(c.key).size()), c.every_s * rate);
    }
}

// A level lasts its minute of calendar time, counted in whole seconds, so
// it ends between 59 and 61 seconds after its music started.
TEST(Sounds, LevelMusicLastsTheLevelAndComesToAnEnd) {
    for (int set : {1, 2, 3, 4}) {
        SCOPED_TRACE(file_of(set));
        const Samples s = read_set(set).at("MUSIQUE");
        const double seconds = double(s.size()) / rate;
        EXPECT_GE(seconds, 60.5);
        EXPECT_LE(seconds, 62.0);
        auto rms = [&s](double from_s, double to_s) {
            double sum = 0;
            size_t a = size_t(from_s * rate), b = std::min(s.size(), size_t(to_s * rate));
            for (size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
            return std::sqrt(sum / double(b - a));
        };
        // Heard in every second of the minute, not a short tune and silence.
        double loudest = 0;
        for (int t = 0; t < 60; ++t) {
            SCOPED_TRACE(t);
            EXPECT_GE(rms(t, t + 1), 1.0);
            loudest = std::max(loudest, rms(t, t + 1));
        }
        // An ending, not a cut: the last half second has died down.
        EXPECT_LT(rms(seconds - 0.5, seconds), loudest / 4);
    }
}

// The loudest moment of a level is its music under three of its effects
// (a shot, the tail of the one before, a struck marmot): their peaks
// together fill the mixer's range without going past it.
TEST(Sounds, LevelMixFillsTheRangeWithoutClipping) {
    for (int set : {1, 2, 3, 4}) {
        SCOPED_TRACE(file_of(set));
        int music = 0, effects = 0;
        for (const auto& [key, s] : read_set(set)) {
            int& top = key == "MUSIQUE" ? music : effects;
            top = std::max(top, peak(s));
        }
        EXPECT_LE(music + 3 * effects, 127);
        EXPECT_GE(music + 3 * effects, 120);
        EXPECT_GT(effects, music);  // the shots stand out of the music
    }
}

// A level's set is its minute of music and a few effects; the screens' sets
// are short loops and stings.
TEST(Sounds, SetsStayAFewHundredKilobytesOverTheirMusic) {
    for (int set : sets) {
        SCOPED_TRACE(file_of(set));
        const bool level = set <= 4;
        EXPECT_LT(std::filesystem::file_size(file_of(set)), (level ? 1536u : 512u) * 1024);
    }
}

}  // namespace
