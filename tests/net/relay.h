// The tests' WebSocket relay (relay.py) as a process of its own, on a free
// port of the loopback; it ends when it is destroyed or told to go away.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "pc/machine/network.h"

// A relay link's options for room 'name' of the relay at 'port' of the loopback.
inline pc::RelayOptions relay_room(int port, const std::string& name) {
    pc::RelayOptions o;
    o.host = "127.0.0.1";
    o.port = word(port);
    o.path = "/ipx/" + name;
    return o;
}

class Relay {
public:
    // 'node': 12 hex digits, the node it gives every client instead of theirs.
    explicit Relay(bool mute = false, const std::string& node = "") {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            const std::string node_option = "--node=" + node;
            const char* argv[] = {RELAY_PYTHON, RELAY_SCRIPT,
                                  mute           ? "--mute"
                                  : node.empty() ? nullptr
                                                 : node_option.c_str(),
                                  nullptr};
            ::execv(argv[0], const_cast<char**>(argv));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        in_ = in[1];
        out_ = ::fdopen(out[0], "r");
        int p = 0;
        if (out_ && std::fscanf(out_, "%d", &p) == 1) port_ = p;
    }
    ~Relay() { stop(); }
    // Gone: its connections closed, its port too.
    void stop() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        if (out_) std::fclose(out_);
        out_ = nullptr;
    }
    // The keepalives it has had so far.
    int echoes() {
        int n = -1;
        if (in_ >= 0 && ::write(in_, "\n", 1) == 1 && std::fscanf(out_, "%d", &n) != 1) n = -1;
        return n;
    }
    int port() const { return port_; }
    std::string url(const std::string& room) const {
        return "ws://127.0.0.1:" + std::to_string(port_) + "/ipx/" + room;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    FILE* out_ = nullptr;
    int port_ = 0;
};
