// Computer players beside a program of the network match: separate
// stations of the same program on this computer, which end when the
// program that started them ends, however it ends.
#pragma once
#include <sys/types.h>

#include <vector>

#include "host/machine_options.h"

namespace host::bot {

class Companions {
public:
    // o.bots players of o.bots_skill, on the stations after o.station, on
    // the loopback (or the tunnel server the program plays through).
    explicit Companions(const MachineOptions& o);
    ~Companions();
    Companions(const Companions&) = delete;
    Companions& operator=(const Companions&) = delete;

private:
    std::vector<pid_t> pids_;
};

}  // namespace host::bot
