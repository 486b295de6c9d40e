// Where a link's datagrams wait until the driver looks: a thread takes them
// off the socket as they come and keeps those the link accepts (so that a
// flood of anything else costs the program nothing), each sender's newest
// few (so that a flood of well-formed packets crowds out no one else's);
// the machine's thread takes them over at its next look.
#pragma once
#include <netinet/in.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "pc/internal/guard.h"
#include "pc/ipx/fair_queue.h"
#include "pc/machine/network.h"

namespace pc {

// Packets handed from a link's thread to the machine's: each sender's
// newest few wait.
class Mailbox {
public:
    void put(datagram d);
    // Appends what was kept since the last call, each sender's oldest first.
    void take(std::vector<datagram>& out);

private:
    std::mutex mutex_;
    FairQueue queue_;
    std::atomic<bool> waiting_{false};
};

class Inbox {
public:
    // Called on the inbox's thread for each datagram that comes.
    using Accept = std::function<bool(const byte* data, std::size_t size, const sockaddr_in& from)>;
    ~Inbox();
    // Starts taking datagrams off fd (the caller keeps it open until the
    // inbox is gone); false when no thread can be started.
    bool start(int fd, Accept accept);
    // Before start: f runs on the inbox's thread every 'ms' milliseconds.
    void every(int ms, std::function<void()> f);
    bool started() const { return thread_.joinable(); }
    // Appends what was kept since the last call, each sender's oldest first.
    void take(std::vector<datagram>& out) { mailbox_.take(out); }

private:
    void run(int fd);

    Accept accept_;
    std::function<void()> tick_;
    int tick_ms_ = 0;
    int stop_[2] = {-1, -1};
    std::thread thread_;
    Mailbox mailbox_;
};

}  // namespace pc
