// Fixed-seed xorshift, so every build writes the same pictures and sounds.
#pragma once
#include <cstdint>

namespace content {

class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed ? seed : 1u) {}
    uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    int below(int n) { return int(next() % uint32_t(n)); }
    double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }       // 0 <= u < 1
    float uniform() { return float(next() >> 8) / float(1 << 23) - 1.0f; }  // -1 <= u < 1
private:
    uint32_t s_;
};

}  // namespace content
