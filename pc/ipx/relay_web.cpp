// The IPX driver through a WebSocket relay in a page: the browser's
// WebSocket, as in pc/ipx/relay.cpp the library's. Its events come while
// the program yields to the page (at its retraces); start() yields until
// the relay has answered. The keepalive goes when the driver looks and its
// time has come.
#include <emscripten.h>
#include <emscripten/websocket.h>

#include <set>

#include "pc/ipx/inbox.h"
#include "pc/ipx/relay_session.h"
#include "pc/machine/network.h"

namespace pc {
namespace {

constexpr double answer_ms = 3000;  // to connect and be answered

class RelayLink : public IpxLink {
public:
    explicit RelayLink(const RelayOptions& o) : o_(o), session_(o) {}

    ~RelayLink() override {
        if (ws_ <= 0) return;
        emscripten_websocket_close(ws_, 1000, "");
        emscripten_websocket_delete(ws_);
    }

    bool start(std::string& why) override {
        if (!emscripten_websocket_is_supported()) {
            why = "IPX relay: this browser has no WebSocket";
            return false;
        }
        EmscriptenWebSocketCreateAttributes a;
        emscripten_websocket_init_create_attributes(&a);
        a.url = session_.url().c_str();
        a.protocols = "binary";
        ws_ = emscripten_websocket_new(&a);
        if (ws_ <= 0) {
            why = "IPX relay: cannot reach " + session_.url() + " (not a WebSocket address)";
            return false;
        }
        emscripten_websocket_set_onopen_callback(ws_, this, opened);
        emscripten_websocket_set_onmessage_callback(ws_, this, message);
        emscripten_websocket_set_onerror_callback(ws_, this, failed);
        emscripten_websocket_set_onclose_callback(ws_, this, closed);
        for (const double until = emscripten_get_now() + answer_ms; emscripten_get_now() < until;) {
            const auto s = session_.state();
            if (s != RelaySession::State::connecting && s != RelaySession::State::open) break;
            emscripten_sleep(10);
        }
        last_keepalive_ = emscripten_get_now();
        return session_.result(why);
    }

    ipx_node node() override { return session_.node(); }
    bool claim(word socket) override { return claims_.insert(socket).second; }
    void release(word socket) override { claims_.erase(socket); }

    void send(const byte* packet, std::size_t size) override {
        if (session_.state() != RelaySession::State::joined) return;
        emscripten_websocket_send_binary(ws_, const_cast<byte*>(packet), std::uint32_t(size));
    }

    void receive(std::vector<datagram>& out) override {
        if (session_.state() == RelaySession::State::joined &&
            emscripten_get_now() - last_keepalive_ >= o_.keepalive_ms) {
            auto k = keepalive(session_.node());
            emscripten_websocket_send_binary(ws_, k.data(), std::uint32_t(k.size()));
            last_keepalive_ = emscripten_get_now();
        }
        mailbox_.take(out);
    }

private:
    static EM_BOOL opened(int, const EmscriptenWebSocketOpenEvent*, void* user) {
        auto* self = static_cast<RelayLink*>(user);
        auto r = self->session_.opened();
        emscripten_websocket_send_binary(self->ws_, r.data(), std::uint32_t(r.size()));
        return EM_TRUE;
    }
    static EM_BOOL message(int, const EmscriptenWebSocketMessageEvent* e, void* user) {
        auto* self = static_cast<RelayLink*>(user);
        self->session_.message(e->data, e->numBytes, !e->isText, self->mailbox_);
        return EM_TRUE;
    }
    static EM_BOOL failed(int, const EmscriptenWebSocketErrorEvent*, void* user) {
        static_cast<RelayLink*>(user)->session_.ended("no connection");
        return EM_TRUE;
    }
    static EM_BOOL closed(int, const EmscriptenWebSocketCloseEvent* e, void* user) {
        static_cast<RelayLink*>(user)->session_.ended("closed, code " + std::to_string(e->code));
        return EM_TRUE;
    }

    RelayOptions o_;
    RelaySession session_;
    EMSCRIPTEN_WEBSOCKET_T ws_ = 0;
    double last_keepalive_ = 0;
    std::set<word> claims_;
    Mailbox mailbox_;
};

}  // namespace

std::shared_ptr<IpxLink> relay_link(const RelayOptions& options) { return std::make_shared<RelayLink>(options); }

}  // namespace pc
