// The IPX driver through a WebSocket relay, as the players of old IPX games
// in web pages meet: a room of the relay is one network. Every message is
// one binary message of one IPX packet, as the UDP tunnel servers take them;
// the client registers the same way and takes the node the relay gives (the
// address and port of its connection as the relay sees it). The relay
// forwards blindly, so only binary messages of a game packet's size go on
// to the driver (which checks the rest). A keepalive to this station's own
// node goes every few seconds, for the routers on the way.
//
// libwebsockets runs the connection on a thread of the link; sends wait in
// a short queue for it.
#include <libwebsockets.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "pc/ipx/inbox.h"
#include "pc/ipx/registration.h"
#include "pc/ipx/relay_session.h"
#include "pc/machine/network.h"

namespace pc {
namespace {

constexpr std::size_t max_message = 2048;
constexpr std::size_t max_queued = 64;  // sends waiting for the connection
constexpr int answer_ms = 3000;         // to connect and be answered

class RelayLink : public IpxLink {
public:
    explicit RelayLink(RelayOptions o) : o_(std::move(o)), session_(o_) {}

    ~RelayLink() override {
        if (!ctx_) return;
        stop_ = true;
        lws_cancel_service(ctx_);
        if (thread_.joinable()) thread_.join();
        lws_context_destroy(ctx_);
    }

    bool start(std::string& why) override {
        lws_set_log_level(0, nullptr);  // the link says what matters itself
        static const lws_protocols protocols[] = {{"binary", callback, 0, max_message, 0, nullptr, 0},
                                                  {nullptr, nullptr, 0, 0, 0, nullptr, 0}};
        lws_context_creation_info info{};
        info.port = CONTEXT_PORT_NO_LISTEN;
        info.protocols = protocols;
        info.user = this;
        if (o_.tls) info.options |= LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
        ctx_ = lws_create_context(&info);
        if (!ctx_) {
            why = "IPX relay: no WebSocket client here";
            return false;
        }
        lws_client_connect_info c{};
        c.context = ctx_;
        c.address = o_.host.c_str();
        c.port = o_.port;
        c.path = o_.path.c_str();
        c.host = o_.host.c_str();
        c.origin = o_.host.c_str();
        c.protocol = "binary";
        c.ssl_connection = o_.tls ? LCCSCF_USE_SSL : 0;
        c.pwsi = &wsi_;
        if (!lws_client_connect_via_info(&c)) {
            why = "IPX relay: cannot reach " + session_.url() + " (no connection)";
            return false;
        }
        thread_ = std::thread([this] {
            while (!stop_) lws_service(ctx_, 0);
        });
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait_for(lock, std::chrono::milliseconds(answer_ms), [this] {
            return session_.state() != State::connecting && session_.state() != State::open;
        });
        return session_.result(why);
    }

    ipx_node node() override {
        std::lock_guard<std::mutex> lock(m_);
        return session_.node();
    }
    bool claim(word socket) override { return claims_.insert(socket).second; }
    void release(word socket) override { claims_.erase(socket); }

    void send(const byte* packet, std::size_t size) override {
        {
            std::lock_guard<std::mutex> lock(m_);
            if (session_.state() != State::joined || out_.size() >= max_queued) return;
            out_.emplace_back(packet, packet + size);
        }
        lws_cancel_service(ctx_);  // the thread then asks to write
    }

    void receive(std::vector<datagram>& out) override { mailbox_.take(out); }

private:
    using State = RelaySession::State;

    static int callback(lws* wsi, lws_callback_reasons reason, void*, void* in, std::size_t len) {
        auto* self = static_cast<RelayLink*>(lws_context_user(lws_get_context(wsi)));
        if (!self) return 0;
        switch (reason) {
        case LWS_CALLBACK_CLIENT_ESTABLISHED: self->opened(); break;
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
            self->ended(in && len ? std::string(static_cast<const char*>(in), len) : "no connection");
            break;
        case LWS_CALLBACK_CLIENT_CLOSED: self->ended("closed by the relay"); break;
        case LWS_CALLBACK_CLIENT_RECEIVE: self->message(wsi, static_cast<const byte*>(in), len); break;
        case LWS_CALLBACK_CLIENT_WRITEABLE: return self->writable(wsi);
        case LWS_CALLBACK_EVENT_WAIT_CANCELLED: self->woken(); break;
        default: break;
        }
        return 0;
    }

    // On the link's thread from here on.
    void opened() {
        std::lock_guard<std::mutex> lock(m_);
        const auto r = session_.opened();
        out_.emplace_back(r.begin(), r.end());
        lws_callback_on_writable(wsi_);
    }

    void ended(const std::string& why) {
        std::lock_guard<std::mutex> lock(m_);
        session_.ended(why);
        wsi_ = nullptr;
        out_.clear();
        cv_.notify_all();
    }

    void message(lws* wsi, const byte* data, std::size_t len) {
        if (lws_is_first_fragment(wsi)) piece_.clear();
        if (piece_.size() + len <= max_message) piece_.insert(piece_.end(), data, data + len);
        if (!lws_is_final_fragment(wsi)) return;
        std::lock_guard<std::mutex> lock(m_);
        if (!session_.message(piece_.data(), piece_.size(), lws_frame_is_binary(wsi), mailbox_)) return;
        if (session_.state() == State::joined) schedule_keepalive();
        cv_.notify_all();
    }

    int writable(lws* wsi) {
        if (stop_) return -1;
        datagram d;
        bool more = false;
        {
            std::lock_guard<std::mutex> lock(m_);
            if (out_.empty()) return 0;
            d = std::move(out_.front());
            out_.pop_front();
            more = !out_.empty();
        }
        std::vector<byte> b(LWS_PRE + d.size());
        std::memcpy(b.data() + LWS_PRE, d.data(), d.size());
        if (lws_write(wsi, b.data() + LWS_PRE, d.size(), LWS_WRITE_BINARY) < int(d.size())) return -1;
        if (more) lws_callback_on_writable(wsi);
        return 0;
    }

    void woken() {
        std::lock_guard<std::mutex> lock(m_);
        if (wsi_ && (!out_.empty() || stop_)) lws_callback_on_writable(wsi_);
    }

    // With m_ held.
    void schedule_keepalive() {
        lws_sul_schedule(ctx_, 0, &keepalive_.sul, [](lws_sorted_usec_list_t* sul) {
            RelayLink* self = reinterpret_cast<Timer*>(sul)->self;
            std::lock_guard<std::mutex> lock(self->m_);
            if (self->session_.state() != State::joined) return;
            const auto k = keepalive(self->session_.node());
            self->out_.emplace_back(k.begin(), k.end());
            lws_callback_on_writable(self->wsi_);
            self->schedule_keepalive();
        }, lws_usec_t(o_.keepalive_ms) * 1000);
    }

    RelayOptions o_;
    lws_context* ctx_ = nullptr;
    lws* wsi_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::condition_variable cv_;
    RelaySession session_;
    std::deque<datagram> out_;
    datagram piece_;  // of the message coming
    struct Timer {
        lws_sorted_usec_list_t sul;  // first: the timer's callback gets its address
        RelayLink* self;
    } keepalive_{{}, this};
    std::set<word> claims_;
    Mailbox mailbox_;
};

}  // namespace

std::shared_ptr<IpxLink> relay_link(const RelayOptions& options) { return std::make_shared<RelayLink>(options); }

}  // namespace pc
