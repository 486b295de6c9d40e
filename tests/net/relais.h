// The tests' WebSocket relay (relais.py) as a process of its own, on a free
// port of the loopback; it ends when it is destroyed or told to go away.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

class Relais {
public:
    // 'noeud': 12 hex digits, the node it gives every client instead of theirs.
    explicit Relais(bool muet = false, const std::string& noeud = "") {
        int entree[2], sortie[2];
        if (::pipe(entree) != 0 || ::pipe(sortie) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(entree[0], 0);
            ::dup2(sortie[1], 1);
            ::close(entree[1]);
            ::close(sortie[0]);
            const std::string donne = "--node=" + noeud;
            const char* argv[] = {RELAY_PYTHON, RELAY_SCRIPT, muet ? "--mute" : noeud.empty() ? nullptr : donne.c_str(),
                                  nullptr};
            ::execv(argv[0], const_cast<char**>(argv));
            ::_exit(127);
        }
        ::close(entree[0]);
        ::close(sortie[1]);
        entree_ = entree[1];
        sortie_ = ::fdopen(sortie[0], "r");
        int p = 0;
        if (sortie_ && std::fscanf(sortie_, "%d", &p) == 1) port_ = p;
    }
    ~Relais() { arrete(); }
    // Gone: its connections closed, its port too.
    void arrete() {
        if (entree_ >= 0) ::close(entree_);
        entree_ = -1;
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        if (sortie_) std::fclose(sortie_);
        sortie_ = nullptr;
    }
    // The keepalives it has had so far.
    int echos() {
        int n = -1;
        if (entree_ >= 0 && ::write(entree_, "\n", 1) == 1 && std::fscanf(sortie_, "%d", &n) != 1) n = -1;
        return n;
    }
    int port() const { return port_; }
    std::string url(const std::string& salle) const {
        return "ws://127.0.0.1:" + std::to_string(port_) + "/ipx/" + salle;
    }

private:
    pid_t pid_ = -1;
    int entree_ = -1;
    FILE* sortie_ = nullptr;
    int port_ = 0;
};
