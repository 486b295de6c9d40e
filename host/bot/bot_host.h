// The headless host of a computer player: the machine's mouse and keys are
// the player's, who looks at the picture at every frame start.
#pragma once
#include "host/headless/headless_host.h"
#include "player.h"

namespace host::bot {

class BotHost : public HeadlessHost {
public:
    explicit BotHost(const MachineOptions& options);
    void retrace(std::uint64_t frame) override;

private:
    Player player_;
};

}  // namespace host::bot
