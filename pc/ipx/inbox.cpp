#include "pc/ipx/inbox.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace pc {

Inbox::~Inbox() {
    if (thread_.joinable()) {
        const char x = 0;
        (void)!::write(stop_[1], &x, 1);
        thread_.join();
    }
    for (int fd : stop_)
        if (fd >= 0) ::close(fd);
}

bool Inbox::start(int fd, Accept accept) {
    if (thread_.joinable() || ::pipe2(stop_, O_CLOEXEC) != 0) return false;
    accept_ = std::move(accept);
    thread_ = std::thread([this, fd] { run(fd); });
    return true;
}

void Mailbox::put(datagram d) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push(std::move(d), 0);
    waiting_.store(true, std::memory_order_release);
}

void Mailbox::take(std::vector<datagram>& out) {
    if (!waiting_.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.drain(out);
    waiting_.store(false, std::memory_order_release);
}

void Inbox::every(int ms, std::function<void()> f) {
    tick_ms_ = ms;
    tick_ = std::move(f);
}

void Inbox::run(int fd) {
    using clock = std::chrono::steady_clock;
    byte buffer[2048];
    pollfd p[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    auto next = clock::now() + std::chrono::milliseconds(tick_ms_);
    for (;;) {
        int wait = -1;
        if (tick_) {
            if (clock::now() >= next) {
                tick_();
                next = clock::now() + std::chrono::milliseconds(tick_ms_);
            }
            wait = int(std::chrono::duration_cast<std::chrono::milliseconds>(next - clock::now()).count()) + 1;
        }
        if (::poll(p, 2, wait) < 0 && errno != EINTR) return;
        if (p[1].revents) return;
        for (;;) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from),
                                         &len);
            if (n < 0) break;
            if (!accept_(buffer, std::size_t(n), from)) continue;
            mailbox_.put(datagram(buffer, buffer + n));
        }
    }
}

}  // namespace pc
