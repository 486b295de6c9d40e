// Hostile files, whole programs: each of the files a program reads or
// writes on the player's behalf replaced by what must not hang, fill the
// memory or be written through: a link to /dev/zero, a FIFO without a
// writer, a folder, a file it may not read, a huge file, a link out of the
// data folder; and every output onto a disk that fills. Each run ends in
// time with its message and status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "host/run.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t nobody = 65534;

struct Outcome {
    int code;  // -1: killed (by a signal, or for taking too long)
    std::string said;
};

struct How {
    bool as_nobody = false;  // when root: as a user who is not the files' owner
    rlim_t room = 0;         // the disk's room left for any one file; 0: no limit
    std::vector<std::pair<std::string, std::string>> env;
    bool window = false;  // else headless
};

// 'words' as a process of its own, stopped after 60 seconds.
Outcome start(const std::vector<std::string>& words, const fs::path& out, const How& how) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        for (const auto& [name, value] : how.env) ::setenv(name.c_str(), value.c_str(), 1);
        if (how.room) {
            rlimit limit{how.room, how.room};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);
        }
        if (how.as_nobody && ::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(126);
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(out, std::ios::binary);
    std::string said{std::istreambuf_iterator<char>(in), {}};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
}

struct Program {
    const char* name;
    const char* path;
    std::vector<std::string> words;  // after the machine's
    const char* file;                // one it opens in the data folder
};

const Program programs[] = {
    {"brumlevel", BRUMLEVEL, {"1"}, "pcx/ecran01.pcx"},
    {"brumelt", BRUMELT, {}, "pcx/intro01.pcx"},
    {"brumnet", BRUMNET, {}, "pcx/logo.pcx"},
};

struct Hostile {
    const char* name;
    std::function<void(const fs::path& at, const fs::path& outside)> make;
    bool as_nobody;
};

const Hostile hostiles[] = {
    {"a link to /dev/zero", [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); }, false},
    {"a FIFO", [](const fs::path& at, const fs::path&) { ::mkfifo(at.c_str(), 0644); }, false},
    {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, false},
    {"unreadable",
     [](const fs::path& at, const fs::path&) {
         std::ofstream(at) << "x";
         ::chmod(at.c_str(), 0);
     },
     true},
    {"200 MB of zeros",
     [](const fs::path& at, const fs::path&) {
         std::ofstream f(at);
         f.seekp(200 * 1000 * 1000 - 1);
         f.put('\0');
     },
     false},
    {"a link out of the data folder",
     [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside, at); }, false},
};

class HostileFiles : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("brumelt-hostile-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(BRUMELT_DATA_DIR, dir / "data", fs::copy_options::recursive);
        // readable by the other user of the unreadable rows
        for (const auto& e : fs::recursive_directory_iterator(dir))
            ::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
        ::chmod(dir.c_str(), 0777);
        // past the title, a name typed, into the lobby, which sends a packet a frame
        std::ofstream(dir / "key.script") << "0 mouse 320 200\n5 key Space\n300 text abc\n+3 key Enter\n+3 key Enter\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    Outcome play(const Program& p, std::vector<std::string> machine, const How& how) {
        std::vector<std::string> words{p.path, "--seconds=4", "--data=" + (dir / "data").string()};
        if (!how.window) words.push_back("--headless");
        if (std::string(p.name) == "brumnet") words.push_back("--play=" + (dir / "key.script").string());
        words.insert(words.end(), machine.begin(), machine.end());
        words.insert(words.end(), p.words.begin(), p.words.end());
        return start(words, dir / "out", how);
    }
};

TEST_F(HostileFiles, ADataFileThatIsNoPlainFileEndsTheProgramWithItsMessage) {
    for (const Program& p : programs) {
        const fs::path file = dir / "data" / p.file, kept = dir / "kept";
        fs::rename(file, kept);
        for (const Hostile& h : hostiles) {
            SCOPED_TRACE(std::string(p.name) + ", " + p.file + ": " + h.name);
            h.make(file, kept);
            const Outcome o = play(p, {}, How{h.as_nobody, 0, {}});
            EXPECT_EQ(o.code, 1) << o.said;
            EXPECT_TRUE(o.said.find("est manquant") != std::string::npos ||
                        o.said.find("n'a pas le format VGA 320x200") != std::string::npos)
                << o.said;
            EXPECT_EQ(o.said.find("Sanitizer"), std::string::npos) << o.said;
            fs::remove_all(file);
        }
        fs::rename(kept, file);
    }
}

TEST_F(HostileFiles, AnInputScriptThatIsNoPlainFileIsRefused) {
    const fs::path script = dir / "s.script", good = dir / "good.script";
    std::ofstream(good) << "10 key Enter\n";
    for (const Hostile& h : hostiles) {
        SCOPED_TRACE(h.name);
        h.make(script, good);
        const bool followed = std::string(h.name) == "a link out of the data folder";  // the player's own file
        const Outcome o = play(programs[0], {"--play=" + script.string()}, How{h.as_nobody, 0, {}});
        if (followed) {
            EXPECT_EQ(o.code, host::exit_time_limit) << o.said;
        } else {
            EXPECT_EQ(o.code, host::exit_script_error) << o.said;
            EXPECT_NE(o.said.find(script.string() + ": "), std::string::npos) << o.said;
        }
        fs::remove_all(script);
    }
}

// Each output the command line asks for, onto a disk with room for 2000
// bytes a file: the run ends with the output's line and its own status,
// and leaves nothing of it behind.
TEST_F(HostileFiles, AnOutputOntoAFullDiskEndsTheRunAndLeavesNothing) {
    const fs::path outs = dir / "outs";
    struct Case {
        const Program& program;
        std::string option;
        std::string file;
    } cases[] = {
        {programs[0], "--wav=" + (outs / "level.wav").string(), "level.wav"},
        {programs[0], "--shot=100:" + (outs / "level.png").string(), "level.png"},
        {programs[1], "--wav=" + (outs / "game.wav").string(), "game.wav"},
        {programs[2], "--shot=30:" + (outs / "net.png").string(), "net.png"},
        {programs[2], "--ipx-log=" + (outs / "net.ipx").string(), "net.ipx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        fs::remove_all(outs);
        fs::create_directories(outs);
        std::vector<std::string> machine{c.option};
        if (c.file == "net.ipx") machine.insert(machine.end(), {"--ipx=virtual", "--seconds=10"});
        const Outcome o = play(c.program, machine, How{false, 2000, {}});
        EXPECT_EQ(o.code, host::exit_output_failed) << o.said;
        EXPECT_NE(o.said.find("machine: cannot write " + (outs / c.file).string() + ": File too large"),
                  std::string::npos)
            << o.said;
        EXPECT_TRUE(fs::is_empty(outs)) << "nothing half written";
    }
}

// An X server of the test's own, on a free display, open to every local
// user (the unreadable row runs as another).
class XServer {
public:
    // Another server may take the same free display at the same moment: a
    // server that ends at once is started again.
    XServer() {
        for (int tries = 0; tries < 5 && display_.empty(); ++tries) {
            start();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1, display_.clear();
        }
    }
    ~XServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    void start() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", "-ac",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buf[16] = {};
        const ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
        ::close(fds[0]);
        if (n > 0) display_ = ":" + std::string(buf, std::size_t(n - (buf[n - 1] == '\n')));
    }

    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace

// The window's settings file: what cannot be read is said, played past and
// left exactly as it was; a link at the old temporary name is never
// written through.
TEST_F(HostileFiles, ASettingsFileThatIsNoPlainFileIsSaidAndLeftAlone) {
    XServer x;
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb";
    const fs::path config = dir / "config", file = config / "brumelt" / "settings.conf", good = dir / "good.conf";
    std::ofstream(good) << "sound = no\n";
    // LeakSanitizer on, less what the system's libraries keep
    const std::vector<std::pair<std::string, std::string>> env = {
        {"DISPLAY", x.display()},
        {"XDG_CONFIG_HOME", config.string()},
        {"LSAN_OPTIONS", std::string("suppressions=") + WINDOW_LSAN}};
    const std::vector<std::string> window = {"--nosound", "--scale=1", "--seconds=1"};
    for (const Hostile& h : hostiles) {
        SCOPED_TRACE(h.name);
        fs::remove_all(config);
        fs::create_directories(file.parent_path());
        ::chmod(config.c_str(), 0755);
        ::chmod(file.parent_path().c_str(), 0777);
        h.make(file, good);
        const auto before = fs::symlink_status(file).type();
        const auto size = before == fs::file_type::regular ? fs::file_size(file) : 0;
        const Outcome o = play(programs[0], window, How{h.as_nobody, 0, env, true});
        EXPECT_EQ(o.code, host::exit_time_limit) << o.said;
        EXPECT_NE(o.said.find("machine: cannot read the settings file " + file.string() + " ("), std::string::npos)
            << o.said;
        EXPECT_EQ(fs::symlink_status(file).type(), before) << "left as it was";
        if (before == fs::file_type::regular) {
            EXPECT_EQ(fs::file_size(file), size);
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1) << "nothing beside";
    }
    std::ifstream in(good);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "sound = no\n");

    fs::remove_all(config);
    fs::create_directories(file.parent_path());
    fs::create_symlink(good, file.string() + ".new");
    const Outcome o = play(programs[0], window, How{false, 0, env, true});
    EXPECT_EQ(o.code, host::exit_time_limit) << o.said;
    std::ifstream kept(good), written(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "sound = no\n");
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(written), {}).find("window = 320x240"), std::string::npos)
        << "the window's own settings kept";
}
