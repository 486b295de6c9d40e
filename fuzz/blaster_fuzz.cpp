// The BLASTER setting on any text.
#include <string>

#include "pc/machine/machine.h"
#include "pc/smix.h"

// The bytes carry no terminator, so a string adds one; set_env sees the text up to the first zero
// byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pc::reset();
    pc::set_env("BLASTER", std::string(reinterpret_cast<const char*>(data), size).c_str());
    std::int16_t a, i, d, h = -1;
    detect_settings(&a, &i, &d, &h);
    return 0;
}
