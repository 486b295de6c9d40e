// Datagrams from the network, anything from anyone: the IPX driver sorts
// them into the network program's listen blocks, and each record it takes
// goes through the checks of the lobby and the match.
#include <cstring>
#include <memory>
#include <vector>

#include "net/match.h"
#include "net/reseau.h"
#include "pc/dos.h"
#include "pc/machine/machine.h"
#include "pc/machine/network.h"

namespace {

// A network that hands the station one datagram of the input at each look.
// Input: datagrams one after another, each a length byte then its bytes.
class FuzzLink : public pc::IpxLink {
public:
    FuzzLink(const std::uint8_t* data, std::size_t size) {
        for (std::size_t at = 0; at < size;) {
            const std::size_t n = std::min<std::size_t>(data[at], size - at - 1);
            pending_.emplace_back(data + at + 1, data + at + 1 + n);
            at += 1 + n;
        }
    }
    pc::ipx_node node() override { return {0x0A, 0, 0, 1, 0x34, 0x12}; }
    bool claim(word) override { return true; }
    void release(word) override {}
    void send(const byte*, std::size_t) override {}
    void receive(std::vector<pc::datagram>& out) override {
        if (next_ < pending_.size()) out.push_back(pending_[next_++]);
    }
    bool done() const { return next_ >= pending_.size(); }

private:
    std::vector<pc::datagram> pending_;
    std::size_t next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pc::reset();
    auto link = std::make_shared<FuzzLink>(data, size);
    pc::ipx_install(link);
    try {
        initipx();
        for (std::int16_t k = 0; k < 3; ++k) prepecb(k);
        for (int frame = 0; frame < 200 && !link->done(); ++frame) {
            dos::delay(15);  // the driver delivers at the clock's waits
            recoit([](const joueur& r) {
                if (!record_valide(r)) return;
                char name[14];
                nom_recu(r, name);
                if (std::strlen(name) > 13) __builtin_trap();
            });
            sendjoueur();
        }
    } catch (const pc::ProgramExit&) {}
    pc::ipx_install(nullptr);
    return 0;
}
