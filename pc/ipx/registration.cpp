#include "pc/ipx/registration.h"

#include <algorithm>
#include <cstdio>

namespace pc {

std::array<byte, registration_size> registration() {
    std::array<byte, registration_size> p{0xFF, 0xFF, 0x00, byte(registration_size)};
    p[17] = p[29] = 0x02;  // the echo socket; a zero node: a registration
    return p;
}

std::array<byte, registration_size> keepalive(const ipx_node& own) {
    std::array<byte, registration_size> p = registration();
    std::copy(own.begin(), own.end(), p.begin() + 10);
    std::copy(own.begin(), own.end(), p.begin() + 22);
    return p;
}

Answer read_answer(const byte* p, std::size_t size, ipx_node& node) {
    if (size < registration_size || p[16] != 0x00 || p[17] != 0x02) return Answer::other;
    std::copy(p + 10, p + 16, node.begin());
    // a destination of FFFFFFFFh in its first four bytes is the servers'
    // broadcast: taken as its own node, it would hear everything sent
    const bool broadcast = std::all_of(node.begin(), node.begin() + 4, [](byte b) { return b == 0xFF; });
    const bool zero = std::all_of(node.begin(), node.end(), [](byte b) { return b == 0; });
    return broadcast || zero ? Answer::bad_node : Answer::node;
}

std::string node_hex(const ipx_node& n) {
    char s[13];
    std::snprintf(s, sizeof s, "%02X%02X%02X%02X%02X%02X", n[0], n[1], n[2], n[3], n[4], n[5]);
    return s;
}

}  // namespace pc
