// What a level really plays when the player shoots as fast as the gun
// fires, round every hole: the headless machine's WAV of the mixer's
// output, with the music and every effect the play starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "content/lib/pcxdecode.h"

namespace {

namespace fs = std::filesystem;

// A click every eight frames, for a minute, the pointer going from hole to hole.
std::string busy_script() {
    static const int holes[][2] = {{300, 398}, {82, 164},  {168, 188}, {540, 200}, {226, 328},
                                   {464, 212}, {264, 164}, {332, 204}, {444, 274}};
    std::string s = "0 mouse 320 200 -\n";
    int i = 0;
    for (int frame = 100; frame < 4300; frame += 8, ++i) {
        const std::string at = std::to_string(holes[i % 9][0]) + " " + std::to_string(holes[i % 9][1]);
        for (const auto& [f, button] : {std::pair{frame, " L\n"}, std::pair{frame + 3, " -\n"}}) {
            s += std::to_string(f) + " mouse ";
            s += at;
            s += button;
        }
    }
    return s;
}

TEST(BusyLevels, PlayLoudWithoutAClippedSample) {
    const fs::path dir = fs::temp_directory_path() / ("busy_level_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "busy.script") << busy_script();
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const fs::path wav = dir / ("level" + std::to_string(level) + ".wav");
        const std::string command = std::string(BRUMLEVEL) +
                                    " --headless --seconds=90 --play=" + (dir / "busy.script").string() +
                                    " --wav=" + wav.string() + " " + std::to_string(level) + " >/dev/null 2>&1";
        // The level ends on its own after its minute.
        ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
        const std::vector<uint8_t> f = content::read_file(wav.string());
        ASSERT_GT(f.size(), 44u + 59u * 22050);
        int top = 0;
        long clipped = 0;
        double sum = 0;
        for (std::size_t i = 44; i < f.size(); ++i) {
            const int v = int(f[i]) - 128;
            top = std::max(top, std::abs(v));
            clipped += v >= 127 || v <= -128;
            sum += double(v) * v;
        }
        EXPECT_EQ(clipped, 0);
        // The shots carry: the whole minute comes well above the music alone.
        const double rms = std::sqrt(sum / double(f.size() - 44));
        EXPECT_GT(20 * std::log10(rms / 128), -17.0);
        EXPECT_GT(top, 60);
    }
    fs::remove_all(dir);
}

}  // namespace
