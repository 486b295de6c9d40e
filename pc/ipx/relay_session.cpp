#include "pc/ipx/relay_session.h"

#include <cstdio>

namespace pc {
namespace {

constexpr std::size_t packet_size = 82;

}  // namespace

RelaySession::RelaySession(const RelayOptions& o)
    : url_(std::string(o.tls ? "wss://" : "ws://") + o.host + ":" + std::to_string(o.port) + o.path) {}

std::array<byte, registration_size> RelaySession::opened() {
    state_ = State::open;
    return registration();
}

bool RelaySession::message(const byte* data, std::size_t size, bool binary, Mailbox& mailbox) {
    if (!binary) return false;
    if (state_ == State::joined) {
        if (size == packet_size) mailbox.put(datagram(data, data + size));
        return false;
    }
    if (state_ != State::open) return false;
    switch (read_answer(data, size, node_)) {
    case Answer::other: return false;
    case Answer::node: state_ = State::joined; return true;
    case Answer::bad_node:
        refused_ = true;
        state_ = State::failed;
        return true;
    }
    return false;
}

void RelaySession::ended(const std::string& why) {
    if (state_ == State::joined) {
        // the program goes on, alone: said once
        std::fprintf(stderr, "machine: IPX relay %s went away (%s): nothing more arrives\n", url_.c_str(),
                     why.c_str());
        state_ = State::gone;
    } else if (state_ != State::gone && state_ != State::failed) {
        failure_ = why;
        state_ = State::failed;
    }
}

bool RelaySession::result(std::string& why) const {
    switch (state_) {
    case State::joined: return true;
    case State::connecting:
    case State::open: why = "IPX relay: no answer from " + url_; return false;
    case State::failed:
    case State::gone:
        why = refused_ ? "IPX relay: " + url_ + " gave the node " + node_hex(node_) + ", which no station can have"
                       : "IPX relay: cannot reach " + url_ + " (" + failure_ + ")";
        return false;
    }
    return false;
}

}  // namespace pc
