// Damaged files, whole program: every picture and sound file a headless run
// of each level opens, missing, cut short at several places and overwritten.
// Each run ends with one of the loaders' messages and exit code 1, or plays
// on cleanly where the damage is harmless (a sound file whose sound is lost).
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "host/run.h"

namespace fs = std::filesystem;

namespace {

using bytes = std::vector<char>;

bytes read_file(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& f, const bytes& b) {
    std::ofstream(f, std::ios::binary | std::ios::trunc).write(b.data(), std::streamsize(b.size()));
}

struct Outcome {
    int code;  // -1: killed by a signal
    std::string said;
};

// A level headless for a few virtual seconds on the data folder 'data', as
// a process of its own: a crash is seen as one, and every run starts from
// a fresh program.
Outcome play(const fs::path& data, int level) {
    const fs::path out = data.string() + ".out";
    const std::string command = std::string("'") + BRUMLEVEL + "' --headless --seconds=4 --data='" + data.string() +
                                "' " + std::to_string(level) + " >'" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const bytes said = read_file(out);
    fs::remove(out);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(said.begin(), said.end())};
}

// The files of 'data' that a run opens, seen by the kernel.
std::set<std::string> opened_by_a_run(const fs::path& data, int level) {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(fd, 0);
    for (const char* sub : {"pcx", "snd"}) inotify_add_watch(fd, (data / sub).c_str(), IN_OPEN);
    EXPECT_EQ(play(data, level).code, host::exit_time_limit);
    std::set<std::string> files;
    alignas(inotify_event) char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) {
        for (char* p = buf; p < buf + n;) {
            auto* e = reinterpret_cast<inotify_event*>(p);
            if (e->len) files.insert(std::string(e->wd == 1 ? "pcx/" : "snd/") + e->name);
            p += sizeof(inotify_event) + e->len;
        }
    }
    ::close(fd);
    return files;
}

struct Damage {
    const char* name;
    std::function<void(bytes&)> apply;
    bool harmless_in_a_picture;  // may also load as it is: the format cannot tell
};

const Damage damages[] = {
    {"cut at the header", [](bytes& b) { b.resize(std::min<std::size_t>(b.size(), 64)); }, false},
    {"cut after the header", [](bytes& b) { b.resize(std::min<std::size_t>(b.size(), 128)); }, false},
    {"cut in the data", [](bytes& b) { b.resize(128 + (b.size() - 896) / 2); }, false},
    {"cut before the palette", [](bytes& b) { b.resize(b.size() - 768); }, false},
    {"first byte overwritten", [](bytes& b) { b[0] = char(0xFF); }, false},
    {"bytes in the middle overwritten",
     [](bytes& b) { std::fill_n(b.begin() + std::ptrdiff_t(b.size() / 2), 64, char(0xFF)); }, true},
};

const char* const loader_messages[] = {
    "est manquant",
    "n'a pas le format VGA 320x200",
    "trop grand",
    "Pas assez de m",
    "Erreur de lecture du fichier",
    "Peut pas lire la palette",
    "Can't load sound resource file",
};

bool says_a_loader_message(const std::string& console) {
    return std::any_of(std::begin(loader_messages), std::end(loader_messages),
                       [&](const char* m) { return console.find(m) != std::string::npos; });
}

class DamagedFiles : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() /
               ("brumelt-damaged-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
        fs::remove_all(data);
        fs::copy(BRUMELT_DATA_DIR, data, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(data); }

    // Runs with 'file' damaged, then puts it back.
    Outcome play_with(const std::string& file, const std::function<void(bytes&)>& damage) {
        const bytes whole = read_file(data / file);
        if (damage) {
            bytes b = whole;
            damage(b);
            write_file(data / file, b);
        } else {
            fs::remove(data / file);
        }
        Outcome o = play(data, GetParam());
        write_file(data / file, whole);
        return o;
    }

    fs::path data;
};

}  // namespace

TEST_P(DamagedFiles, EndWithAMessageOrPlayOn) {
    const int level = GetParam();
    const std::set<std::string> files = opened_by_a_run(data, level);
    const std::string n = std::to_string(level);
    ASSERT_TRUE(files.contains("pcx/ecran0" + n + ".pcx") && files.contains("snd/niveau" + n + ".snd"))
        << files.size() << " files opened";
    for (const std::string& file : files) {
        RecordProperty(file, "opened");
        const bool picture = file.starts_with("pcx/");
        const Outcome missing = play_with(file, nullptr);
        EXPECT_EQ(missing.code, 1) << file << " missing";
        EXPECT_TRUE(says_a_loader_message(missing.said)) << file << " missing:\n" << missing.said;
        for (const Damage& d : damages) {
            const Outcome o = play_with(file, d.apply);
            EXPECT_EQ(o.said.find("Sanitizer"), std::string::npos) << file << " " << d.name << ":\n" << o.said;
            if (!picture) {
                // The sound service plays on without the sounds it cannot load.
                EXPECT_EQ(o.code, host::exit_time_limit) << file << " " << d.name << ":\n" << o.said;
            } else if (o.code == 1 || !d.harmless_in_a_picture) {
                EXPECT_EQ(o.code, 1) << file << " " << d.name;
                EXPECT_TRUE(says_a_loader_message(o.said)) << file << " " << d.name << ":\n" << o.said;
            } else {
                EXPECT_EQ(o.code, host::exit_time_limit) << file << " " << d.name;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Level, DamagedFiles, ::testing::Values(1, 2, 3, 4));
