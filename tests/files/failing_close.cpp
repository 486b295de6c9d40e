// Stands in front of the C library's mkostemp and close in the test
// program alone: the calls go through to the library unless a FailingClose
// lives.
#include "tests/files/failing_close.h"

#include <dlfcn.h>
#include <errno.h>

#include <atomic>
#include <set>

namespace {

std::atomic<bool> failing{false};
std::set<int>& made() {
    static std::set<int> fds;
    return fds;
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

FailingClose::FailingClose() { failing = true; }
FailingClose::~FailingClose() {
    failing = false;
    made().clear();
}

extern "C" int mkostemp(char* pattern, int flags) {
    static const auto real = next<int (*)(char*, int)>("mkostemp");
    const int fd = real(pattern, flags);
    if (failing && fd >= 0) made().insert(fd);
    return fd;
}

extern "C" int close(int fd) {
    static const auto real = next<int (*)(int)>("close");
    const int r = real(fd);
    if (!failing || !made().erase(fd)) return r;
    errno = EIO;
    return -1;
}
