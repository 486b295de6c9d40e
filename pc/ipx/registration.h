// Joining a tunnel server or a relay: the registration, an IPX header with
// no data to the echo socket (socket 2) from and to node zero, and the
// server's answer, a header to the echo socket whose destination node is
// the client's own from then on. Then the keepalive: the same header from
// and to the client's own node, which the server sends back to it alone (a
// registration again would register it twice with some servers, and every
// packet would come twice).
#pragma once
#include <array>
#include <string>

#include "pc/internal/guard.h"
#include "pc/machine/network.h"

namespace pc {

constexpr std::size_t registration_size = 30;
std::array<byte, registration_size> registration();
std::array<byte, registration_size> keepalive(const ipx_node& own);

enum class Answer {
    other,     // not an answer to a registration
    node,      // the node given
    bad_node,  // a node no station can have: a broadcast or all zero
};
Answer read_answer(const byte* packet, std::size_t size, ipx_node& node);

std::string node_hex(const ipx_node& n);  // 12 hex digits

}  // namespace pc
