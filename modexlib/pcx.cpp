// The PCX loader: a 320 by 200, 256-colour picture into vscreen and its
// palette into the card.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

#include "modexlib/fatal.h"
#include "modexlib/modexlib.h"
#include "pc/dos.h"

static_assert(std::endian::native == std::endian::little, "the header is read as it lies in the file");

namespace {

constexpr long header_size = 128;
constexpr long palette_size = 768;
constexpr long max_data = 65520;
constexpr dword pixel_count = 64000;
constexpr byte run_code = 0xC0;  // a code byte above this is a run of (code - C0h)
constexpr byte marker = 0x0C;    // the last byte of the data block, before the palette

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
struct block_freer {
    void operator()(byte* p) const { dos::farfree(p); }
};

// The name as it is opened: ".PCX" appended when it holds no dot at all.
// False when that does not fit the 80-byte name buffer.
bool pcx_name(const char* s, char (&nomfic)[80]) {
    const bool dotted = std::strchr(s, '.') != nullptr;
    const std::size_t needed = std::strlen(s) + (dotted ? 0 : 4) + 1;
    if (needed > sizeof nomfic) return false;
    std::strcpy(nomfic, s);
    if (!dotted) std::strcat(nomfic, ".PCX");
    return true;
}

long file_length(std::FILE* f) {
    const long here = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    const long length = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return length;
}

// Runs never pass the last pixel and a run code never takes its value from
// beyond the block. Returns how many bytes of the block the 64,000 pixels
// took, or -1 when the block ends before the last pixel.
long decode(const byte* data, long size, byte* out) {
    dword n = 0;
    long i = 0;
    while (n < pixel_count && i < size) {
        const byte b = data[i++];
        if (b > run_code) {
            if (i >= size) break;
            const dword count = std::min<dword>(b - run_code, pixel_count - n);
            std::memset(out + n, data[i++], count);
            n += count;
        } else {
            out[n++] = b;
        }
    }
    if (n < pixel_count) {
        std::memset(out + n, 0, pixel_count - n);
        return -1;
    }
    return i;
}

}  // namespace

void loadpcx(const char* s) {
    char nomfic[80];
    if (!pcx_name(s, nomfic)) modex_fatal("Le fichier %s est manquant ! ", s);
    std::unique_ptr<std::FILE, file_closer> f(dos::fopen(nomfic, "rb"));
    if (!f) modex_fatal("Le fichier %s est manquant ! ", s);

    headerpcx header;
    // The original ended here without a word; a message says why.
    if (std::fread(&header, sizeof header, 1, f.get()) != 1) {
        modex_fatal("Erreur de lecture du fichier %s bye,bye !! ", s);
    }
    if (header.signature != 0x0A || header.xa != 319 || header.ya != 199) {
        modex_fatal("Le fichier %s n'a pas le format VGA 320x200 !", s);
    }
    const long size = file_length(f.get()) - header_size - palette_size;
    if (size > max_data) modex_fatal("Fichier %s trop grand !!", s);
    // Too short to hold its palette after the header.
    if (size < 0) modex_fatal("Peut pas lire la palette dans %s", s);

    std::unique_ptr<byte, block_freer> data(static_cast<byte*>(dos::farmalloc(dword(size > 0 ? size : 1))));
    if (!data) modex_fatal("Pas assez de m\x82moire pour lire le fichier %s", s);
    if (std::fread(data.get(), 1, size, f.get()) != std::size_t(size)) {
        modex_fatal("Erreur de lecture du fichier %s bye,bye !! ", s);
    }
    // A picture cut short: its palette would be taken from the middle of
    // the pixel data. A whole picture ends its data block with the 0Ch
    // marker, after the last pixel.
    const long used = decode(data.get(), size, vscreen);
    if (used < 0) modex_fatal("Erreur de lecture du fichier %s bye,bye !! ", s);
    if (used >= size || data.get()[size - 1] != marker) modex_fatal("Peut pas lire la palette dans %s", s);
    data.reset();

    byte pal[palette_size];
    if (std::fread(pal, 1, sizeof pal, f.get()) != sizeof pal) {
        modex_fatal("Peut pas lire la palette dans %s", s);
    }
    for (byte& c : pal) {
        c = byte(c >> 2);
    }
    setpal(pal);
}
