#include "bot_host.h"

namespace host::bot {
namespace {

Player player_of(const MachineOptions& o) {
    const Skill skill = *skill_named(o.bot_skill);
    const std::string name = o.bot_name.empty() ? name_for_station(o.station) : o.bot_name;
    // the same station plays the same way from run to run
    return Player(skill, name, o.station, std::uint32_t(0x9E3779B9u * unsigned(o.station + 1)));
}

}  // namespace

BotHost::BotHost(const MachineOptions& options) : HeadlessHost(options), player_(player_of(options)) {}

void BotHost::retrace(std::uint64_t frame) {
    HeadlessHost::retrace(frame);
    player_.play(frame);
}

}  // namespace host::bot
