#include "companions.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace host::bot {
namespace {

std::string network(const MachineOptions& o) {
    if (o.ipx == MachineOptions::Ipx::tunnel)
        return "--ipx=tunnel:" + o.tunnel_host + ":" + std::to_string(o.tunnel_port);
    return "--ipx=local";
}

pid_t start(std::vector<std::string> words) {
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // never left running: the player ends with the program, even one killed
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(0);
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    ::_exit(127);
}

}  // namespace

Companions::Companions(const MachineOptions& o) {
    for (int i = 1; i <= o.bots; ++i) {
        const pid_t pid = start({"brumnet", "--headless", "--realtime", "--bot=" + o.bots_skill, network(o),
                                 "--station=" + std::to_string((o.station + i) % 100),
                                 "--ipx-port=" + std::to_string(o.ipx_port), "--data=" + o.data_dir});
        if (pid > 0)
            pids_.push_back(pid);
        else
            std::perror("machine: cannot start a computer player");
    }
}

Companions::~Companions() {
    for (pid_t pid : pids_) ::kill(pid, SIGTERM);
    for (pid_t pid : pids_) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (::waitpid(pid, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > give_up) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

}  // namespace host::bot
