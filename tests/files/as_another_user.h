// Root reads every file: a check of what an unreadable file does runs, when
// the tests run as root, in a child process as the unprivileged user nobody.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

// Whether 'check' held, as the test's own user, or as nobody under root;
// nothing when there is no such user to become.
template <class Check>
std::optional<bool> as_another_user(Check check) {
    if (::geteuid() != 0) return check();
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(::setgid(65534) != 0 || ::setuid(65534) != 0 ? 2 : check() ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 2) return std::nullopt;
    return WEXITSTATUS(status) == 0;
}
