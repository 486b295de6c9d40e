#include "pc/smix.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "pc/dos.h"
#include "pc/internal/audio_out.h"
#include "pc/internal/conventional.h"
#include "pc/internal/devices.h"
#include "pc/machine/audio.h"
#include "pc/regs.h"
#include "pc/sound/mixer.h"

struct SOUND {
    word handle;  // its extended-memory block
    dword length;
};

word dspversion = 0;
std::int16_t baseio = 0, irq = 0, dma = 0, dma16 = 0;
int sixteenbit = 0, autoinit = 0;

namespace {

constexpr int rate = 22050;
// The kit's block, where the card's interrupt would mix: 256 samples, 11.6 ms
// (a host's sound device may pull in periods of its own).
constexpr int block = 256;
// What a Sound Blaster 16 reports.
constexpr word sb16_dsp = 0x0405;

// ---- the extended-memory driver ----

word xms_seg = 0, xms_off = 0;
bool xms_found = false;

void xms(REGS& r, SREGS& s) { farcall(xms_seg, xms_off, &r, &s); }

// An XMS move record (function 0Bh) in conventional memory, with room after
// it for the bytes it carries.
struct MoveBuffer {
    byte* base = nullptr;  // 16-byte record, then the data
    byte* data() const { return base + 16; }
};

void poke_word(byte* p, word v) {
    p[0] = byte(v);
    p[1] = byte(v >> 8);
}
void poke_dword(byte* p, dword v) {
    poke_word(p, word(v));
    poke_word(p + 2, word(v >> 16));
}

dword far_address(const byte* p) { return dword(FP_SEG(p)) << 16 | FP_OFF(p); }

// Copies 'length' bytes (even, as the driver wants) between conventional
// memory and an extended-memory block; 'to_block' gives the direction.
bool xms_move(const MoveBuffer& m, word handle, dword offset, dword length, bool to_block) {
    poke_dword(m.base, length);
    word conv_handle = 0;
    dword conv = far_address(m.data());
    poke_word(m.base + 4, to_block ? conv_handle : handle);
    poke_dword(m.base + 6, to_block ? conv : offset);
    poke_word(m.base + 10, to_block ? handle : conv_handle);
    poke_dword(m.base + 12, to_block ? offset : conv);
    REGS r{};
    SREGS s{};
    r.h.ah = 0x0B;
    s.ds = FP_SEG(m.base);
    r.x.si = FP_OFF(m.base);
    xms(r, s);
    return r.x.ax == 1;
}

bool xms_alloc(dword kb, word* handle) {
    if (!xms_found || kb > 0xFFFF) return false;
    REGS r{};
    SREGS s{};
    r.h.ah = 0x09;
    r.x.dx = word(kb);
    xms(r, s);
    *handle = r.x.dx;
    return r.x.ax == 1;
}

void xms_free(word handle) {
    REGS r{};
    SREGS s{};
    r.h.ah = 0x0A;
    r.x.dx = handle;
    xms(r, s);
}

// ---- the mixer and its hand-over buffer ----

MoveBuffer mix_buffer;

// The mixer fetches sound data out of extended memory as the kit's
// interrupt handler would: an even-aligned move into conventional memory.
const std::int8_t* fetch(word handle, dword offset, int count) {
    if (!mix_buffer.base) return nullptr;
    dword first = offset & ~dword(1);
    dword end = (offset + dword(count) + 1) & ~dword(1);
    if (!xms_move(mix_buffer, handle, first, end - first, false)) return nullptr;
    return reinterpret_cast<const std::int8_t*>(mix_buffer.data() + (offset - first));
}

pc::Mixer mixer(fetch);
bool card_open = false;
bool exit_registered = false;

void kit_exit() {
    shutdown_mixing();
    shutdown_sb();
}

// ---- BLASTER ----

// The value after the first occurrence of 'letter' anywhere in 'settings',
// up to the next space; null when the letter is absent.
const char* setting(const char* settings, char letter, char* value, std::size_t room) {
    // A letter inside another setting's value counts too, as the kit always
    // read it.
    const char* at = std::strchr(settings, letter);
    if (!at) return nullptr;
    std::size_t n = std::strcspn(at + 1, " ");
    n = std::min(n, room - 1);
    std::memcpy(value, at + 1, n);
    value[n] = 0;
    return value;
}

bool read_setting(const char* settings, char letter, int base, std::int16_t* out) {
    char value[128];
    if (!setting(settings, letter, value, sizeof value)) return false;
    // A value that begins with white space is empty, not the next setting.
    *out = std::isspace(static_cast<unsigned char>(value[0])) ? 0 : std::int16_t(std::strtol(value, nullptr, base));
    return true;
}

// ---- the sound resource file ----

std::FILE* resource = nullptr;
long resource_size = 0;

struct Entry {
    dword start, size;
};

bool key_matches(const byte* entry_key, const char* key) {
    for (int i = 0; i < 8; ++i) {
        int a = std::toupper(entry_key[i]);
        int b = std::toupper(static_cast<unsigned char>(key[i]));
        if (a != b) return false;
        if (a == 0) return true;
    }
    return true;
}

// The first entry of the key. It counts as absent when its size is 0, and
// is left out when its data runs past the end of the file.
bool find_entry(const char* key, Entry* found) {
    byte count_bytes[2];
    if (std::fseek(resource, 0, SEEK_SET) != 0 || std::fread(count_bytes, 2, 1, resource) != 1) return false;
    int count = std::int16_t(pc::peek_word(count_bytes));
    for (int i = 0; i < count; ++i) {
        byte e[16];
        if (std::fread(e, sizeof e, 1, resource) != 1) return false;
        if (!key_matches(e, key)) continue;
        Entry entry{pc::peek_dword(e + 8), pc::peek_dword(e + 12)};
        dword file = dword(resource_size);
        if (entry.size == 0 || entry.start > file || entry.size > file - entry.start) return false;
        *found = entry;
        return true;
    }
    return false;
}

// Copies an entry's data from the file into the block, through a small
// buffer in conventional memory as the driver moves need.
bool copy_to_block(const Entry& entry, word handle) {
    constexpr word chunk = 4096;
    MoveBuffer m{static_cast<byte*>(dos_alloc(16 + chunk))};
    if (!m.base) return false;
    bool ok = std::fseek(resource, long(entry.start), SEEK_SET) == 0;
    for (dword done = 0; ok && done < entry.size;) {
        dword n = std::min<dword>(chunk, entry.size - done);
        if (n % 2) m.data()[n] = 0;  // the pad byte of an odd tail; a whole chunk is even
        ok = std::fread(m.data(), 1, n, resource) == n && xms_move(m, handle, done, (n + 1) & ~dword(1), true);
        done += n;
    }
    dos_free(m.base);
    return ok;
}

}  // namespace

int detect_settings(std::int16_t* baseio, std::int16_t* irq, std::int16_t* dma, std::int16_t* dma16) {
    const char* env = dos::getenv("BLASTER");
    if (!env) {
        *baseio = *irq = *dma = *dma16 = 0;
        return 0;
    }
    char settings[128];
    std::size_t n = strnlen(env, sizeof settings - 1);
    for (std::size_t i = 0; i < n; ++i) settings[i] = char(std::toupper(static_cast<unsigned char>(env[i])));
    settings[n] = 0;
    std::int16_t a, i, d;
    if (!read_setting(settings, 'A', 16, &a) || !read_setting(settings, 'I', 0, &i) ||
        !read_setting(settings, 'D', 0, &d))
        return 0;
    *baseio = a;
    *irq = i;
    *dma = d;
    read_setting(settings, 'H', 0, dma16);
    return 1;
}

int init_sb(std::int16_t, std::int16_t, std::int16_t, std::int16_t dma16) {
    // The card is the host's sound device: its DSP answers when the device
    // opens, whatever the settings say.
    if (!card_open) card_open = pc::audio_open(rate, block, [](std::int8_t* out, int n) { mixer.mix(out, n); });
    if (!card_open) return 0;
    dspversion = sb16_dsp;
    sixteenbit = dspversion >= 0x0400 && dma16 > 3;
    autoinit = dspversion >= 0x0200;
    if (!exit_registered) dos::atexit(kit_exit);
    exit_registered = true;
    return 1;
}

void init_mixing() {
    pc::audio_catch_up();
    if (!mix_buffer.base) mix_buffer.base = static_cast<byte*>(dos_alloc(16 + pc::Mixer::piece + 2));
    mixer.start_output();
}

void shutdown_mixing() {
    pc::audio_catch_up();
    mixer.stop_output();
    // The mixer no longer fetches once its output is off.
    dos_free(mix_buffer.base);
    mix_buffer.base = nullptr;
}

void shutdown_sb() {
    if (card_open) pc::audio_close();
    card_open = false;
}

int open_sound_resource_file(const char* filename) {
    close_sound_resource_file();
    resource = dos::fopen(filename, "rb");
    if (!resource) return 0;
    // the driver's 4 KB moves from one read of the disk each, not one a move
    static char buffer[64 * 1024];
    std::setvbuf(resource, buffer, _IOFBF, sizeof buffer);
    if (std::fseek(resource, 0, SEEK_END) == 0) resource_size = std::max(0L, std::ftell(resource));
    return 1;
}

void close_sound_resource_file() {
    if (resource) std::fclose(resource);
    resource = nullptr;
    resource_size = 0;
}

int load_sound(SOUND** sound, const char* key) {
    *sound = nullptr;
    Entry entry;
    if (!resource || !find_entry(key, &entry)) return 0;
    word handle;
    if (!xms_alloc((dword(entry.size) + 1023) / 1024, &handle)) return 0;
    if (!copy_to_block(entry, handle)) {
        xms_free(handle);
        return 0;
    }
    *sound = new SOUND{handle, entry.size};
    return 1;
}

void free_sound(SOUND** sound) {
    if (!*sound) return;
    pc::audio_catch_up();
    mixer.forget((*sound)->handle);
    xms_free((*sound)->handle);
    delete *sound;
    *sound = nullptr;
}

int start_sound(SOUND* sound, int index, int loop) {
    if (!sound) return 0;
    pc::audio_catch_up();
    return mixer.start(sound->handle, sound->length, word(index), loop != 0);
}

void stop_sound(int index) {
    pc::audio_catch_up();
    mixer.stop(word(index));
}

int init_xms() {
    REGS r{};
    SREGS s{};
    r.x.ax = 0x4300;
    int86x(0x2F, &r, &r, &s);
    if (r.h.al != 0x80) return 0;
    r.x.ax = 0x4310;
    int86x(0x2F, &r, &r, &s);
    xms_seg = s.es;
    xms_off = r.x.bx;
    xms_found = true;
    return 1;
}

void pc::sound_kit_reset() {
    mixer.stop_output();
    mix_buffer.base = nullptr;  // conventional memory is wiped with the rest
    card_open = exit_registered = xms_found = false;
    close_sound_resource_file();
    dspversion = 0;
    baseio = irq = dma = dma16 = 0;
    sixteenbit = autoinit = 0;
}

word getfreexms() {
    if (!xms_found) return 0;
    REGS r{};
    SREGS s{};
    r.h.ah = 0x08;
    xms(r, s);
    return r.x.dx;
}
