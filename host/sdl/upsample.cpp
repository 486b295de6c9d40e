#include "upsample.h"

namespace host {

void upsample_twice(const std::int8_t* in, int n, std::int8_t* out, std::int8_t& before) {
    for (int i = 0; i < n; ++i) {
        out[2 * i] = std::int8_t((before + in[i]) >> 1);
        out[2 * i + 1] = in[i];
        before = in[i];
    }
}

}  // namespace host
