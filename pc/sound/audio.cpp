// The sound card's output, through the host's device.
#include "pc/internal/audio_out.h"
#include "pc/internal/devices.h"
#include "pc/machine/host.h"
#include "pc/machine/machine.h"

namespace pc {
namespace {

bool device_available = true;
bool card_open = false;

}  // namespace

void audio_reset() {
    audio_close();
    device_available = true;
}

void set_sound_device_available(bool available) { device_available = available; }

bool audio_open(int rate, int block, const AudioPull& pull) {
    if (!device_available || card_open || rate <= 0 || block <= 0 || !pull) return false;
    card_open = host().audio_open(rate, block, pull);
    return card_open;
}

void audio_close() {
    if (!card_open) return;
    audio_catch_up();
    host().audio_close();
    card_open = false;
}

}  // namespace pc
