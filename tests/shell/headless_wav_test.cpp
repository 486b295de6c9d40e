// The headless host's WAV: each sound begins where the frame that started it
// falls in the file, give or take one mixer block.
#include <fstream>
#include <iterator>

#include "host/headless/headless_host.h"
#include "host/machine_options.h"
#include "pc/smix.h"
#include "shell_fixture.h"

namespace {

// Bytes before the sample data; subtracting them turns a file index into a sample number, as a
// sample is one byte.
constexpr std::size_t wav_header = 44;
constexpr std::size_t block = 256;

TEST_F(Shell, HeadlessWavPutsEachSoundAtItsFrame) {
    write_set(1, {{"MUSIQUE", Samples(300, 60)}});
    host::MachineOptions options;
    options.headless = true;
    options.wav = (data / "out.wav").string();
    std::vector<std::size_t> due;
    {
        host::HeadlessHost headless(options);
        pc::set_host(&headless);
        init_xms();
        initsounds();
        loadsounds(1);
        for (std::uint64_t frame : {4, 9, 11, 33, 70}) {
            while (pc::frame_count() < frame) pc::wait_next_frame();
            due.push_back(std::size_t(pc::clock_dots() * 22050 / pc::dot_hz));
            start_sound(sample[0], 0, 0);
        }
        for (int i = 0; i < 5; ++i) pc::wait_next_frame();
        ourexitproc();
        shutdownsounds();
        pc::set_host(&recorder);
        ASSERT_TRUE(headless.finish_outputs()) << "the file in place";
    }
    std::ifstream f(options.wav, std::ios::binary);
    Bytes wav((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GT(wav.size(), wav_header);
    std::vector<std::size_t> onsets;  // where silence turns to sound
    for (std::size_t i = wav_header; i < wav.size(); ++i)
        if (wav[i] != 128 && (i == wav_header || wav[i - 1] == 128)) onsets.push_back(i - wav_header);
    ASSERT_EQ(onsets.size(), due.size());
    for (std::size_t k = 0; k < due.size(); ++k) {
        EXPECT_LE(onsets[k], due[k] + block) << "late: sample " << onsets[k] << " for " << due[k];
        EXPECT_GE(onsets[k] + block, due[k]) << "early: sample " << onsets[k] << " for " << due[k];
    }
}

}  // namespace
