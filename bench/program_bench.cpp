// The programs as a player runs them, each a whole process: a headless level
// to its end (a minute of the game's time), a headless start-up to the first
// frames, and the processor a level in a window takes on a virtual X server.
// The goals stand beside the figures.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "against_memcpy.h"

extern char** environ;

namespace {

struct Run {
    double wall_s = 0, cpu_s = 0;
    int code = -1;  // the exit status
};

constexpr int stopped_in_time = 124;  // --seconds ran out

// Runs the command with its output thrown away (its errors to 'errors'), the
// environment's variables of the same names replaced by 'env' ("NAME=value").
Run run(std::vector<std::string> words, const std::vector<std::string>& env = {},
        const std::string& errors = "/dev/null") {
    std::vector<std::string> env_words = env;
    for (char** e = environ; *e; ++e) {
        std::string word = *e;
        bool replaced = false;
        for (const auto& w : env) replaced |= word.compare(0, w.find('=') + 1, w, 0, w.find('=') + 1) == 0;
        if (!replaced) env_words.push_back(word);
    }
    std::vector<char*> argv, envp;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (auto& w : env_words) envp.push_back(w.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    Run r;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        rusage use{};
        if (wait4(pid, &status, 0, &use) == pid) {
            r.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            r.cpu_s = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                      double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
            if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
        }
    }
    posix_spawn_file_actions_destroy(&io);
    return r;
}

// A whole process timed as the operation, beside the copy.
void whole_process(benchmark::State& state, const std::vector<std::string>& words, int code, double goal_ms) {
    double total_ms = 0;
    bool ok = true;
    against_memcpy(state, [&] {
        Run r = run(words);
        ok = ok && r.code == code;
        total_ms += r.wall_s * 1000;
    });
    if (!ok) state.SkipWithError("the program did not run as it should");
    state.counters["ms"] = total_ms / double(state.iterations());
    state.counters["goal_ms"] = goal_ms;
}

void BM_headless_level_minute(benchmark::State& state) { whole_process(state, {BRUMLEVEL, "--headless", "1"}, 0, 60); }
BENCHMARK(BM_headless_level_minute)->UseManualTime()->Unit(benchmark::kMillisecond);

// To the second frame: the checks, the level's pictures and sounds loaded.
void BM_headless_startup(benchmark::State& state) {
    whole_process(state, {BRUMLEVEL, "--headless", "--seconds=0.015", "1"}, stopped_in_time, 8);
}
BENCHMARK(BM_headless_startup)->UseManualTime()->Unit(benchmark::kMillisecond);

// A virtual X server of its own, on the first free display.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        std::vector<std::string> words = {"/usr/bin/Xvfb", "-displayfd", fd,   "-screen", "0",
                                          "1280x1024x24",  "-nolisten",  "tcp"};
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addclose(&io, fds[0]);
        posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &io, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&io);
        close(fds[1]);
        char number[16] = {};
        ssize_t n = pid_ ? read(fds[0], number, sizeof number - 1) : 0;
        close(fds[0]);
        if (n > 0) name_ = ":" + std::string(number, number + n - (number[n - 1] == '\n'));
    }
    ~VirtualDisplay() {
        if (!pid_) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = 0;
    std::string name_;
};

std::string last_line(const std::string& path) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

// The processor share of a level in the default window between its 3rd and
// 11th second (the window keeps real time), start-up left out.
void BM_window_processor_use(benchmark::State& state) {
    VirtualDisplay display;
    if (display.name().empty()) {
        state.SkipWithError("no virtual X server (Xvfb)");
        return;
    }
    double share = 0;
    for (auto _ : state) {
        // settings of its own: the player's remembered window must neither change the
        // figure nor be changed by it
        char config[] = "/tmp/brumelt-bench-XXXXXX";
        if (!mkdtemp(config)) {
            state.SkipWithError("no folder for the window's settings");
            return;
        }
        const std::vector<std::string> env = {"DISPLAY=" + display.name(), std::string("XDG_CONFIG_HOME=") + config};
        const std::string errors = std::string(config) + "/errors.txt";
        // without a window manager the focus may go elsewhere: the clock must not stop for it
        Run early = run({BRUMLEVEL, "--seconds=3", "--nosound", "--no-pause", "1"}, env, errors);
        Run late = run({BRUMLEVEL, "--seconds=11", "--nosound", "--no-pause", "1"}, env, errors);
        std::string said = last_line(errors);
        std::filesystem::remove_all(config);
        if (early.code != stopped_in_time || late.code != stopped_in_time) {
            state.SkipWithError(("the window did not run (exit status " + std::to_string(early.code) + ", " +
                                 std::to_string(late.code) + "): " + said)
                                    .c_str());
            return;
        }
        share = (late.cpu_s - early.cpu_s) / 8;
        state.SetIterationTime(late.wall_s);
    }
    state.counters["core_pct"] = share * 100;
    state.counters["goal_pct"] = 3;
}
BENCHMARK(BM_window_processor_use)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
