// What the machine needs from the place it runs in: a small face, so that
// the window host, the headless host and the bare machine of the tests can
// stand behind it. The default implementation is the bare machine
// (pc/bare_host.cpp).
#pragma once
#include <cstdint>
#include <string_view>

#include "pc/machine/audio.h"

namespace pc {

class Host {
public:
    virtual ~Host() = default;
    // A vertical retrace starts frame 'frame'. The card still shows the
    // previous frame's start address: present it here. Input for this frame
    // is fed in here too. May throw ProgramExit to stop the machine.
    virtual void retrace(std::uint64_t frame) { (void)frame; }
    // Bytes the programs print (code page 437).
    virtual void console_out(std::string_view bytes) { (void)bytes; }
    // The sound device; false when there is none. By default the machine's
    // own output, pulled block by block as the virtual clock passes.
    virtual bool audio_open(int rate, int block, const AudioPull& pull);
    virtual void audio_close();
};

// The host stays installed across reset(); null restores the bare machine.
void set_host(Host* host);
Host& host();

}  // namespace pc
