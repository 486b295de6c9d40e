// The sound resource file on any bytes: the game's keys and every key of
// its directory are loaded, and the mixer plays what was loaded.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_drive.h"
#include "pc/dos.h"
#include "pc/smix.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::power_on_with("snd", "f.snd", data, size);
    std::vector<std::string> keys = {"MUSIQUE", "MONSTRE", "ARME1", "ARME2", "ARME3", "ARME4", "ARME5"};
    for (std::size_t at = 2; at + 8 <= size && keys.size() < 16; at += 16)
        keys.emplace_back(reinterpret_cast<const char*>(data + at),
                          strnlen(reinterpret_cast<const char*>(data + at), 8));
    if (!init_xms() || !init_sb(0x220, 7, 1, 5)) return 0;
    init_mixing();
    if (open_sound_resource_file("..\\snd\\f.snd")) {
        std::vector<SOUND*> sounds(keys.size(), nullptr);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            load_sound(&sounds[i], keys[i].c_str());
            start_sound(sounds[i], int(i % 8), int(i % 2));
        }
        close_sound_resource_file();
        dos::delay(30);  // the mixer pulls on the virtual clock
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            if (i % 3 == 0) stop_sound(int(i % 8));
            free_sound(&sounds[i]);
        }
        dos::delay(15);
    }
    shutdown_mixing();
    shutdown_sb();
    return 0;
}
