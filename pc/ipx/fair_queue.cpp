#include "pc/ipx/fair_queue.h"

#include <algorithm>

namespace pc {
namespace {

ipx_node source_of(const datagram& d) {
    ipx_node n{};
    if (d.size() >= 28) std::copy(d.begin() + 22, d.begin() + 28, n.begin());
    return n;
}

}  // namespace

void FairQueue::push(datagram d, std::uint64_t frame) {
    const ipx_node from = source_of(d);
    if (!senders_.count(from)) make_room();
    Sender& s = senders_[from];
    s.heard = ++pushes_;
    s.rate += one;
    if (s.waiting.size() >= per_sender) s.waiting.pop_front();
    s.waiting.push_back({std::move(d), frame});
}

// The sender heard longest ago goes, with what it left waiting.
void FairQueue::make_room() {
    if (senders_.size() < max_senders) return;
    auto oldest = senders_.begin();
    for (auto i = senders_.begin(); i != senders_.end(); ++i)
        if (i->second.heard < oldest->second.heard) oldest = i;
    senders_.erase(oldest);
}

void FairQueue::drain(std::vector<datagram>& out) {
    for (auto& [node, s] : senders_)
        for (Waiting& w : s.waiting) out.push_back(std::move(w.packet));
    senders_.clear();
}

void FairQueue::hand_out(std::uint64_t turn, bool steady_only, const std::function<bool(const datagram&)>& take) {
    std::vector<Sender*> order;
    for (auto& [node, s] : senders_)
        if (!s.waiting.empty() && (!steady_only || s.rate <= steady)) order.push_back(&s);
    if (order.empty()) return;
    std::rotate(order.begin(), order.begin() + std::ptrdiff_t(turn % order.size()), order.end());
    std::stable_sort(order.begin(), order.end(), [](const Sender* a, const Sender* b) { return a->rate < b->rate; });
    for (bool more = true; more;) {
        more = false;
        for (Sender*& s : order) {
            if (!s || s->waiting.empty()) continue;
            if (!take(s->waiting.front().packet)) {
                s = nullptr;
                continue;
            }
            s->waiting.pop_front();
            more = true;
        }
    }
}

void FairQueue::age(std::uint64_t frame) {
    for (auto& [node, s] : senders_) {
        s.rate -= s.rate / 16;
        while (!s.waiting.empty() && s.waiting.front().frame + max_wait < frame) s.waiting.pop_front();
    }
}

}  // namespace pc
