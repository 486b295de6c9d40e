// The virtual network: stations inside one process, for the headless host
// and the tests. A packet sent goes into every other station's inbox at
// once; each station takes its inbox when its driver next looks, so one
// thread drives everything and every run is the same.
#include <set>

#include "pc/machine/network.h"

namespace pc {

struct VirtualNetwork::Hub {
    struct Station {
        ipx_node node;
        std::vector<datagram> inbox;
        std::set<word> claimed;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Station>> stations;
    std::vector<datagram> traffic;
    int lose_every = 0;
    unsigned long counter = 0;
};

namespace {

class VirtualLink : public IpxLink {
public:
    VirtualLink(std::shared_ptr<VirtualNetwork::Hub> hub, std::shared_ptr<VirtualNetwork::Hub::Station> me)
        : hub_(std::move(hub)), me_(std::move(me)) {}
    ~VirtualLink() override { me_->alive = false; }
    ipx_node node() override { return me_->node; }
    bool claim(word socket) override { return me_->claimed.insert(socket).second; }
    void release(word socket) override { me_->claimed.erase(socket); }
    void send(const byte* packet, std::size_t size) override {
        datagram d(packet, packet + size);
        hub_->traffic.push_back(d);
        for (auto& s : hub_->stations) {
            if (s == me_ || !s->alive) continue;
            if (hub_->lose_every > 0 && ++hub_->counter % unsigned(hub_->lose_every) == 0) continue;
            s->inbox.push_back(d);
        }
    }
    void receive(std::vector<datagram>& out) override {
        for (datagram& d : me_->inbox) out.push_back(std::move(d));
        me_->inbox.clear();
    }

private:
    std::shared_ptr<VirtualNetwork::Hub> hub_;
    std::shared_ptr<VirtualNetwork::Hub::Station> me_;
};

}  // namespace

VirtualNetwork::VirtualNetwork() : hub_(std::make_shared<Hub>()) {}
VirtualNetwork::~VirtualNetwork() = default;

std::shared_ptr<IpxLink> VirtualNetwork::station(const ipx_node& node) {
    auto s = std::make_shared<Hub::Station>();
    s->node = node;
    hub_->stations.push_back(s);
    return std::make_shared<VirtualLink>(hub_, s);
}

void VirtualNetwork::lose_one_in(int every) { hub_->lose_every = every; }

const std::vector<datagram>& VirtualNetwork::traffic() const { return hub_->traffic; }

}  // namespace pc
