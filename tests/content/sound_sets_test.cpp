// The sound resource files the build made: each set holds the keys the
// game loads from it, with lengths a sound can have, and the game's sound
// kit loads every one of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/lib/pcxdecode.h"
#include "pc/machine/machine.h"
#include "pc/smix.h"

namespace {

const char* const keys[] = {"MUSIQUE", "MONSTRE", "ARME1", "ARME2", "ARME3", "ARME4", "ARME5"};

struct Entry {
    std::string key;
    unsigned start, size;
};

std::vector<Entry> directory(const std::vector<uint8_t>& f) {
    auto get = [&f](std::size_t at, int n) {
        unsigned v = 0;
        for (int i = 0; i < n; ++i) v |= unsigned(f.at(at + i)) << (8 * i);
        return v;
    };
    std::vector<Entry> d;
    for (unsigned i = 0, n = get(0, 2); i < n; ++i) {
        std::size_t e = 2 + 16 * std::size_t(i);
        std::string key(reinterpret_cast<const char*>(&f.at(e)), 8);
        d.push_back({key.substr(0, key.find('\0')), get(e + 8, 4), get(e + 12, 4)});
    }
    return d;
}

struct SetCase {
    int set;
    int keys;  // the game loads the first 'keys' keys of the list
    bool more_allowed;
};

TEST(SoundSets, EverySetHoldsItsKeysWithSaneLengthsAndTheKitLoadsThem) {
    const SetCase cases[] = {{1, 4, false}, {2, 4, false}, {3, 4, false}, {4, 6, false},
                             {5, 5, false}, {6, 1, false}, {8, 1, true}};
    for (const SetCase& c : cases) {
        const std::string name = "niveau" + std::to_string(c.set) + ".snd";
        SCOPED_TRACE(name);
        const std::vector<uint8_t> file = content::read_file(std::string(BRUMELT_DATA_DIR) + "/snd/" + name);
        ASSERT_FALSE(file.empty());
        const std::vector<Entry> dir = directory(file);
        if (c.more_allowed) {
            EXPECT_GE(int(dir.size()), c.keys);
        } else {
            EXPECT_EQ(int(dir.size()), c.keys);
        }
        const unsigned data_start = unsigned(2 + 16 * dir.size());
        for (const Entry& e : dir) {
            SCOPED_TRACE(e.key);
            EXPECT_GE(e.start, data_start);
            EXPECT_LE(std::size_t(e.start) + e.size, file.size());
            // From a 20 ms click to a level's minute of music and its last chord.
            EXPECT_GE(e.size, 441u);
            EXPECT_LE(e.size, 62u * 22050);
        }

        pc::reset();
        pc::set_data_dir(BRUMELT_DATA_DIR);
        ASSERT_TRUE(init_xms());
        ASSERT_TRUE(open_sound_resource_file(("..\\snd\\" + name).c_str()));
        for (int k = 0; k < c.keys; ++k) {
            SOUND* s = nullptr;
            EXPECT_TRUE(load_sound(&s, keys[k])) << keys[k];
            free_sound(&s);
        }
        close_sound_resource_file();
    }
}

}  // namespace
