// What a link to a WebSocket relay does with the messages, whatever carries
// them (libwebsockets natively, the browser's WebSocket in a page): the
// registration when the connection opens, the answer that gives the node,
// then only binary messages of a game packet's size for the driver; the
// end, said once when it comes after the joining.
#pragma once
#include <string>

#include "pc/internal/guard.h"
#include "pc/ipx/inbox.h"
#include "pc/ipx/registration.h"
#include "pc/machine/network.h"

namespace pc {

class RelaySession {
public:
    enum class State { connecting, open, joined, failed, gone };

    explicit RelaySession(const RelayOptions& o);
    const std::string& url() const { return url_; }
    State state() const { return state_; }
    const ipx_node& node() const { return node_; }

    // The connection is open: the registration to send.
    std::array<byte, registration_size> opened();
    // A whole message; true when it changed the state.
    bool message(const byte* data, std::size_t size, bool binary, Mailbox& mailbox);
    // The connection ended (or never came), for this reason.
    void ended(const std::string& why);
    // Where start() stands once the state is no longer connecting or open,
    // or the wait is over: true when joined, else the reason.
    bool result(std::string& why) const;

private:
    std::string url_;
    State state_ = State::connecting;
    std::string failure_;
    bool refused_ = false;  // the node it gave
    ipx_node node_{};
};

}  // namespace pc
