#include <algorithm>
#include <cstring>
#include <random>

#include "host/console_font.h"
#include "pc/dos.h"
#include "pc/vga/text_font.h"
#include "tests/pc/machine_fixture.h"

namespace {

using Vga = Machine;

TEST_F(Vga, ModeSetAndUnchainingGiveThePowerOnFourPlaneState) {
    pc::plane(2)[100] = 9;
    unchained_13h();
    for (int p = 0; p < 4; ++p)
        for (int a = 0; a < 65536; a += 997) ASSERT_EQ(pc::plane(p)[a], 0);
    EXPECT_EQ(read_crtc(0x0C), 0);
    EXPECT_EQ(read_crtc(0x0D), 0);
    EXPECT_EQ(read_crtc(0x13), 0x28);  // 80 bytes a row in byte addressing
    outp(0x3CE, 0x08);
    EXPECT_EQ(inp(0x3CF), 0xFF);
}

TEST_F(Vga, MapMaskSelectsThePlanesAWriteReaches) {
    unchained_13h();
    sc(0x02, 0x05);
    vmem_write(300, 0xAB);
    EXPECT_EQ(pc::plane(0)[300], 0xAB);
    EXPECT_EQ(pc::plane(1)[300], 0x00);
    EXPECT_EQ(pc::plane(2)[300], 0xAB);
    EXPECT_EQ(pc::plane(3)[300], 0x00);
}

TEST_F(Vga, WriteModeOneStoresTheLatchesWhateverTheValue) {
    unchained_13h();
    for (int p = 0; p < 4; ++p) pc::plane(p)[10] = byte(p + 1);
    gc(0x05, 0x41);
    vmem_read(10);
    sc(0x02, 0x0B);  // not plane 2
    vmem_write(2000, 0xEE);
    EXPECT_EQ(pc::plane(0)[2000], 1);
    EXPECT_EQ(pc::plane(1)[2000], 2);
    EXPECT_EQ(pc::plane(2)[2000], 0);
    EXPECT_EQ(pc::plane(3)[2000], 4);
}

TEST_F(Vga, OrDataRotateCombinesWithTheLatch) {
    unchained_13h();
    struct Case {
        byte old, col, expect;
    };
    for (Case c : {Case{5, 128, 133}, Case{200, 128, 200}, Case{0, 0, 0}}) {
        pc::plane(1)[81] = c.old;
        sc(0x02, 0x02);
        gc(0x03, 0x10);
        vmem_read(81);
        vmem_write(81, c.col);
        gc(0x03, 0x00);
        EXPECT_EQ(pc::plane(1)[81], c.expect) << int(c.old) << " | " << int(c.col);
    }
}

// One byte written to plane 1 (latch 0xAA) in each write mode and data
// path: the CPU byte rotated, combined with the latch, masked; set/reset;
// the latch itself.
TEST_F(Vga, WritesCombineTheCpuByteLatchAndBitMask) {
    struct Case {
        const char* what;
        byte mode, rotate, bit_mask, set_reset, enable_set_reset, value, expect;
    };
    const Case cases[] = {
        {"replace", 0x40, 0x00, 0xFF, 0x00, 0x00, 0x3C, 0x3C},
        {"bit mask", 0x40, 0x00, 0x0F, 0x00, 0x00, 0x55, 0xA5},
        {"AND", 0x40, 0x08, 0xFF, 0x00, 0x00, 0x3C, 0x28},
        {"OR under a bit mask", 0x40, 0x10, 0xF0, 0x00, 0x00, 0x42, 0xEA},
        {"XOR", 0x40, 0x18, 0xFF, 0x00, 0x00, 0x0F, 0xA5},
        {"rotated by 1", 0x40, 0x01, 0xFF, 0x00, 0x00, 0x03, 0x81},
        {"set/reset on the plane", 0x40, 0x00, 0xFF, 0x02, 0x02, 0x12, 0xFF},
        {"set/reset on another plane", 0x40, 0x00, 0xFF, 0x01, 0x01, 0x12, 0x12},
        {"write mode 1", 0x41, 0x00, 0xFF, 0x00, 0x00, 0x12, 0xAA},
        {"write mode 2", 0x42, 0x00, 0xFF, 0x00, 0x00, 0x02, 0xFF},
        {"write mode 3", 0x43, 0x00, 0xFF, 0x02, 0x00, 0x0F, 0xAF},
    };
    unchained_13h();
    for (const Case& c : cases) {
        pc::plane(1)[500] = 0xAA;
        pc::plane(0)[900] = pc::plane(1)[900] = 0x77;
        sc(0x02, 0x02);
        gc(0x05, c.mode);
        gc(0x03, c.rotate);
        gc(0x08, c.bit_mask);
        gc(0x00, c.set_reset);
        gc(0x01, c.enable_set_reset);
        vmem_read(500);
        vmem_write(900, c.value);
        EXPECT_EQ(pc::plane(1)[900], c.expect) << c.what;
        EXPECT_EQ(pc::plane(0)[900], 0x77) << c.what << ": plane 0 is not enabled";
    }
}

// The card's write, from its register file: what plane p gets from the CPU
// byte, its latch and the Graphics Controller.
struct WriteRegisters {
    byte map_mask, mode, rotate, bit_mask, set_reset, enable_set_reset;
};

byte card_write(const WriteRegisters& r, int p, byte value, byte latch) {
    if (!(r.map_mask >> p & 1)) return latch;  // the caller keeps the old byte
    if (r.mode == 1) return latch;
    const int n = r.rotate & 7;
    const byte rotated = byte(value >> n | value << (8 - n));
    const byte set_reset = (r.set_reset >> p & 1) ? 0xFF : 0x00;
    byte data = rotated, mask = r.bit_mask;
    if (r.mode == 0 && (r.enable_set_reset >> p & 1)) data = set_reset;
    if (r.mode == 2) data = (value >> p & 1) ? 0xFF : 0x00;
    if (r.mode == 3) {
        data = set_reset;
        mask &= rotated;
    }
    static constexpr byte (*functions[4])(byte, byte) = {
        [](byte d, byte) { return d; },
        [](byte d, byte l) { return byte(d & l); },
        [](byte d, byte l) { return byte(d | l); },
        [](byte d, byte l) { return byte(d ^ l); },
    };
    data = functions[r.rotate >> 3 & 3](data, latch);
    return byte((data & mask) | (latch & ~mask));
}

// One byte written after a read, in every write mode and function, under
// every map mask: the plan decoded from the registers must write what the
// card writes, whether the map mask was written before the other registers
// or after them, and whether the read was at the written address or not.
TEST_F(Vga, EveryWriteUnderEveryMapMaskIsTheCards) {
    unchained_13h();
    int n = 0;
    for (byte mode = 0; mode < 4; ++mode)
        for (byte function = 0; function < 4; ++function)
            for (byte count : {0, 3})
                for (byte bit_mask : {0xFF, 0x3C})
                    for (byte enable_set_reset : {0x00, 0x05})
                        for (byte map_mask = 0; map_mask < 16; ++map_mask, ++n) {
                            const WriteRegisters r{map_mask, mode, byte(function << 3 | count),
                                                   bit_mask, 0x06, enable_set_reset};
                            const bool mask_first = n % 2 == 0;
                            const word read_at = 700, write_at = n % 3 == 0 ? 700 : 701;
                            byte latch[4], old[4];
                            for (int p = 0; p < 4; ++p) {
                                latch[p] = pc::plane(p)[read_at] = byte(0x5A + 37 * p + n);
                                old[p] = pc::plane(p)[write_at];
                            }
                            // from the plainest state, whose plan writes straight to the planes
                            gc(0x05, 0x40);
                            gc(0x01, 0x00);
                            if (mask_first) sc(0x02, map_mask);
                            gc(0x05, byte(0x40 | mode));
                            gc(0x03, r.rotate);
                            gc(0x08, bit_mask);
                            gc(0x00, r.set_reset);
                            gc(0x01, enable_set_reset);
                            if (!mask_first) sc(0x02, map_mask);
                            vmem_read(read_at);
                            const byte value = byte(0xC3 ^ n);
                            vmem_write(write_at, value);
                            for (int p = 0; p < 4; ++p) {
                                const byte want = (map_mask >> p & 1) ? card_write(r, p, value, latch[p]) : old[p];
                                ASSERT_EQ(pc::plane(p)[write_at], want)
                                    << "write mode " << int(mode) << ", function " << int(function) << ", rotate "
                                    << int(count) << ", bit mask " << int(bit_mask) << ", enable set/reset "
                                    << int(enable_set_reset) << ", map mask " << int(map_mask) << ", plane " << p
                                    << (mask_first ? ", map mask first" : ", map mask last")
                                    << (write_at == read_at ? ", at the read" : ", after the read");
                            }
                        }
}

// The map mask through the index/data pair and in one word give the same
// writes; the data port reads it back.
TEST_F(Vga, TheMapMaskByteByByteOrInOneWord) {
    unchained_13h();
    for (byte mask = 0; mask < 16; ++mask) {
        for (bool word_write : {false, true}) {
            for (int p = 0; p < 4; ++p) pc::plane(p)[40] = 0;
            if (word_write) {
                sc(0x02, mask);
            } else {
                outp(0x3C4, 0x02);
                outp(0x3C5, mask);
            }
            outp(0x3C4, 0x02);
            EXPECT_EQ(inp(0x3C5), mask);
            vmem_write(40, 0x99);
            for (int p = 0; p < 4; ++p)
                EXPECT_EQ(pc::plane(p)[40], (mask >> p & 1) ? 0x99 : 0x00)
                    << "map mask " << int(mask) << (word_write ? " in one word" : " byte by byte") << ", plane " << p;
        }
    }
}

TEST_F(Vga, ReadMapSelectPicksThePlaneRead) {
    unchained_13h();
    for (int p = 0; p < 4; ++p) pc::plane(p)[7] = byte(10 * p);
    for (int p = 0; p < 4; ++p) {
        gc(0x04, byte(p));
        EXPECT_EQ(vmem_read(7), 10 * p);
    }
}

// The block forms must give exactly what their byte loops give, in the
// fast register states and in the others.
struct RegisterState {
    const char* name;
    byte map_mask, mode, rotate, bit_mask;
};
constexpr RegisterState states[] = {
    {"copy through latches", 0x0F, 0x41, 0x00, 0xFF},
    {"one plane replace", 0x04, 0x40, 0x00, 0xFF},
    {"all planes replace", 0x0F, 0x40, 0x00, 0xFF},
    {"OR", 0x03, 0x40, 0x10, 0xFF},
    {"bit mask", 0x0F, 0x40, 0x00, 0x3C},
    {"rotate and XOR", 0x0E, 0x40, 0x1B, 0xFF},
    {"OR, read mode 1", 0x05, 0x48, 0x10, 0xFF},
};

class BlockForms : public Machine, public ::testing::WithParamInterface<RegisterState> {
protected:
    // The planes, then the Sequencer index and map mask and the four latches
    // (copied out through write mode 1 to an address no case writes).
    std::vector<byte> snapshot() {
        std::vector<byte> all;
        for (int p = 0; p < 4; ++p) all.insert(all.end(), pc::plane(p), pc::plane(p) + 65536);
        all.push_back(inp(0x3C4));
        all.push_back(inp(0x3C5));
        constexpr word latch_probe = 64000;
        gc(0x05, 0x41);
        sc(0x02, 0x0F);
        vmem_write(latch_probe, 0);
        for (int p = 0; p < 4; ++p) all.push_back(pc::plane(p)[latch_probe]);
        return all;
    }
    void fill_random(unsigned seed) {
        std::mt19937 rng(seed);
        for (int p = 0; p < 4; ++p)
            for (int a = 0; a < 65536; ++a) pc::plane(p)[a] = byte(rng() % 4 == 0 ? 0 : rng());
    }
    void apply(const RegisterState& s) {
        sc(0x02, s.map_mask);
        gc(0x05, s.mode);
        gc(0x03, s.rotate);
        gc(0x08, s.bit_mask);
        outp(0x3C4, 0x04);  // the index elsewhere: a form that writes the map mask shows
    }
    // Runs 'block' and the byte loop 'bytes' from one start state; the
    // planes must agree.
    template <class Block, class Bytes>
    void compare(Block block, Bytes bytes) {
        unchained_13h();
        fill_random(7);
        apply(GetParam());
        vmem_read(1234);
        block();
        auto fast = snapshot();
        unchained_13h();
        fill_random(7);
        apply(GetParam());
        vmem_read(1234);
        bytes();
        EXPECT_EQ(fast, snapshot());
    }
};

TEST_P(BlockForms, MovsbMatchesTheByteLoop) {
    struct Move {
        word dst, src;
        dword count;
    };
    for (Move m :
         {Move{0, 48000, 16000}, Move{100, 90, 50}, Move{90, 100, 50}, Move{65500, 10, 100}, Move{5, 65530, 40}}) {
        compare([&] { vmem_movsb(m.dst, m.src, m.count); },
                [&] {
                    for (dword i = 0; i < m.count; ++i) vmem_write(word(m.dst + i), vmem_read(word(m.src + i)));
                });
    }
}

TEST_P(BlockForms, StoresMatchTheByteLoop) {
    std::vector<byte> src(70000);
    std::mt19937 rng(3);
    for (auto& b : src) b = byte(rng() % 3 == 0 ? 0 : rng());
    struct Store {
        word dst;
        dword count;
    };
    for (Store s : {Store{16000, 16000}, Store{65530, 20}, Store{3, 7}, Store{40, 70000}}) {
        compare([&] { vmem_store(s.dst, src.data(), s.count); },
                [&] {
                    for (dword i = 0; i < s.count; ++i) vmem_write(word(s.dst + i), src[i]);
                });
        compare([&] { vmem_store_nz(s.dst, src.data(), s.count); },
                [&] {
                    for (dword i = 0; i < s.count; ++i)
                        if (src[i]) vmem_write(word(s.dst + i), src[i]);
                });
    }
}

// Sprite blocks: short rows (read as one chunk where the rows that follow
// allow it) and long ones, across the end of video memory, upwards, upwards
// across its start, rows on one line, rows overlapping one another, one
// source row for all.
TEST_P(BlockForms, StoreNzRowsMatchesTheByteLoop) {
    struct Rows {
        word dst, dst_pitch;
        dword src_pitch, count, rows;
    };
    const Rows cases[] = {
        {16403, 80, 9, 9, 30},        {100, 80, 16, 16, 64},
        {7, 80, 40, 33, 10},          {200, 80, 3, 3, 8},
        {300, 80, 5, 0, 4},           {65366, 80, 12, 12, 6},
        {65530, 80, 6, 6, 3},         {5000, word(-80), 10, 10, 20},
        {1234, 0, 7, 7, 5},           {4000, 3, 10, 10, 12},
        {4000, word(-5), 10, 10, 12}, {9000, 80, 0, 11, 4},
        {20, 80, 24, 6, 10},          {30000, 80, 1, 15, 40},
        {30, word(-80), 10, 10, 5},   {65400, 80, 20, 20, 3},
        {100, word(-80), 24, 24, 4},
    };
    std::mt19937 rng(5);
    for (Rows c : cases) {
        // exactly as long as the rows, so that reading past the last one shows
        std::vector<byte> src(c.rows ? (c.rows - 1) * c.src_pitch + c.count : 0);
        for (auto& b : src) b = byte(rng() % 3 == 0 ? 0 : rng());
        compare([&] { vmem_store_nz_rows(c.dst, c.dst_pitch, src.data(), c.src_pitch, c.count, c.rows); },
                [&] {
                    for (dword r = 0; r < c.rows; ++r)
                        for (dword i = 0; i < c.count; ++i) {
                            byte v = src[r * c.src_pitch + i];
                            if (v) vmem_write(word(c.dst + r * c.dst_pitch + i), v);
                        }
                });
        if (HasFailure()) {
            ADD_FAILURE() << "rows at " << c.dst << " pitch " << c.dst_pitch << ", " << c.count << " bytes";
            return;
        }
    }
}

TEST_P(BlockForms, StoswMatchesTheByteLoop) {
    struct Fill {
        word dst;
        word value;
        dword count;
    };
    // two bytes alike (a clear) and unlike, across the end of video memory too
    for (Fill f : {Fill{0, 0x1234, 65535}, Fill{65535, 0xABCD, 3}, Fill{10, 0x00FF, 40000}, Fill{7, 0x4545, 30000},
                   Fill{65530, 0x0000, 10}}) {
        compare([&] { vmem_stosw(f.dst, f.value, f.count); },
                [&] {
                    for (dword i = 0; i < f.count; ++i) {
                        vmem_write(word(f.dst + 2 * i), byte(f.value));
                        vmem_write(word(f.dst + 2 * i + 1), byte(f.value >> 8));
                    }
                });
    }
}

// The snow's pixels: one plane each mostly, but also none, several, mask
// bits above the four planes, and one address twice (the second read sees
// the first write); the registers and latches must be left as the last
// pixel's steps leave them, after a fast one and after a slow one.
TEST_P(BlockForms, PixelsThroughLatchesMatchTheThreeSteps) {
    struct Pixels {
        const char* what;
        std::vector<word> addrs;
        std::vector<byte> masks;
    };
    const Pixels cases[] = {
        {"one plane each", {100, 16080, 30000, 79, 80, 65535}, {0x01, 0x02, 0x04, 0x08, 0x04, 0x01}},
        {"ending on several planes", {500, 501, 502}, {0x02, 0x08, 0x0C}},
        {"several planes between", {500, 501, 502, 503}, {0x02, 0x0F, 0x00, 0x04}},
        {"none first", {7, 8}, {0x00, 0x01}},
        {"bits above the planes", {40, 41}, {0x12, 0xF8}},
        {"one address twice", {1234, 1234, 1234}, {0x04, 0x04, 0x08}},
        {"no pixels", {}, {}},
    };
    for (const Pixels& c : cases) {
        std::vector<dword> pixels;
        for (std::size_t i = 0; i < c.addrs.size(); ++i) pixels.push_back(dword(c.masks[i]) << 16 | c.addrs[i]);
        compare([&] { vmem_pixels_through_latches(pixels.data(), dword(pixels.size()), 0x81); },
                [&] {
                    for (std::size_t i = 0; i < c.addrs.size(); ++i) {
                        outpw(0x3C4, word(c.masks[i] << 8 | 0x02));
                        vmem_read(c.addrs[i]);
                        vmem_write(c.addrs[i], 0x81);
                    }
                });
        if (HasFailure()) {
            ADD_FAILURE() << c.what;
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(States, BlockForms, ::testing::ValuesIn(states), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

TEST_F(Vga, MovsbLeavesTheLastSourceInTheLatches) {
    unchained_13h();
    for (int p = 0; p < 4; ++p) pc::plane(p)[48999] = byte(0x10 + p);
    gc(0x05, 0x41);
    vmem_movsb(0, 48000, 1000);
    vmem_write(5, 0);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(pc::plane(p)[5], 0x10 + p);
}

TEST_F(Vga, StartAddressIsTakenAtTheNextRetrace) {
    unchained_13h();
    pc::plane(1)[16081] = 42;  // pixel (5, 1) of page 1
    pc::plane(1)[16001] = 43;  // pixel (5, 0) of page 1
    crtc(0x0C, 16000 >> 8);
    crtc(0x0D, 16000 & 0xFF);
    EXPECT_EQ(pixel(5, 1), 0) << "still page 0 until the retrace";
    wait_retrace();
    EXPECT_EQ(pixel(5, 1), 42);
    // a start 80 bytes on shows the page moved up a row
    crtc(0x0C, 16080 >> 8);
    crtc(0x0D, 16080 & 0xFF);
    wait_retrace();
    EXPECT_EQ(pixel(5, 0), 42);
}

TEST_F(Vga, OffsetRegisterSetsTheRowLength) {
    unchained_13h();
    pc::plane(0)[160] = 9;
    crtc(0x13, 0x50);
    EXPECT_EQ(pixel(0, 1), 9);
}

TEST_F(Vga, ChainedModeThirteenShowsMemoryInPixelOrder) {
    set_video_mode(0x13);
    vmem_write(320 * 2 + 7, 77);
    EXPECT_EQ(pixel(7, 2), 77);
    EXPECT_EQ(vmem_read(320 * 2 + 7), 77);
}

TEST_F(Vga, RetraceStartShiftsScanLinesOnlyWhenUnprotected) {
    unchained_13h();
    pc::plane(0)[1] = 5;  // pixel (4, 0)
    wait_retrace();
    crtc(0x04, 0x55);
    EXPECT_EQ(read_crtc(0x04), 0x54) << "11h bit 7 protects 00h-07h";
    crtc(0x11, byte(read_crtc(0x11) & 0x7F));
    crtc(0x04, 0x55);  // written in the blanking: the whole next picture
    wait_retrace();
    EXPECT_EQ(pixel(0, 0), 5);
    EXPECT_EQ(pixel(4, 0), 0);
}

TEST_F(Vga, DacWritesAndReadsAutoIncrementInRgbOrder) {
    outp(0x3C8, 254);
    for (byte v : {1, 2, 3, 4, 5, 0xFF}) outp(0x3C9, v);
    EXPECT_EQ(pc::dac()[254 * 3 + 0], 1);
    EXPECT_EQ(pc::dac()[254 * 3 + 2], 3);
    EXPECT_EQ(pc::dac()[255 * 3 + 2], 0x3F) << "6-bit components";
    outp(0x3C7, 255);
    EXPECT_EQ(inp(0x3C9), 4);
    EXPECT_EQ(inp(0x3C9), 5);
    EXPECT_EQ(inp(0x3C9), 0x3F);
    EXPECT_EQ(inp(0x3C9), 0) << "index wrapped to entry 0";
}

TEST_F(Vga, DacEntryChangesOnlyWithItsThirdComponent) {
    outp(0x3C8, 9);
    outp(0x3C9, 30);
    outp(0x3C9, 31);
    EXPECT_EQ(pc::dac()[27], 0);
    outp(0x3C9, 32);
    EXPECT_EQ(pc::dac()[27], 30);
    EXPECT_EQ(pc::dac()[29], 32);
}

TEST_F(Vga, PictureThroughTheDacAndScreenOff) {
    unchained_13h();
    pc::plane(0)[0] = 1;
    outp(0x3C8, 1);
    for (byte v : {63, 32, 0}) outp(0x3C9, v);
    std::vector<std::uint32_t> rgb;
    int w, h;
    pc::displayed_rgb32(rgb, w, h);
    EXPECT_EQ(rgb[0], 0xFF8200u);
    sc(0x01, 0x21);
    pc::displayed_rgb32(rgb, w, h);
    EXPECT_EQ(rgb[0], 0u);
}

void fill_planes_randomly(unsigned seed) {
    std::mt19937 rng(seed);
    for (int p = 0; p < 4; ++p)
        for (int a = 0; a < 65536; ++a) pc::plane(p)[a] = byte(rng());
}

// The byte pixel x of row y comes from in byte or word addressing.
byte scanned(word start, int x, int y, bool word_addressing) {
    word address = word(start + 80 * y + x / 4);
    return pc::plane(x & 3)[word_addressing ? word(address << 1) : address];
}

TEST_F(Vga, TheShownPictureScansThePlanesFromTheStartAddress) {
    struct Case {
        word start;
        bool word_addressing;
    };
    for (Case c : {Case{0, false}, Case{16000, false}, Case{65500, false}, Case{100, true}}) {
        unchained_13h();
        fill_planes_randomly(c.start);
        if (c.word_addressing) crtc(0x17, byte(read_crtc(0x17) & ~0x40));
        show(c.start);
        wait_retrace();
        std::vector<byte> px;
        int w, h;
        pc::displayed(px, w, h);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) wrong += px[y * w + x] != scanned(c.start, x, y, c.word_addressing);
        EXPECT_EQ(wrong, 0) << "start " << c.start << (c.word_addressing ? " word" : " byte") << " addressing";
    }
}

// CRTC 04h one higher from scan line 100 to 159: rows 50 to 79 (each shown
// twice) are four pixels to the left, with black coming in on the right.
TEST_F(Vga, ABandOfScanLinesShiftsOnlyItsRows) {
    unchained_13h();
    fill_planes_randomly(11);
    crtc(0x11, byte(read_crtc(0x11) & 0x7F));
    wait_retrace();
    auto to_scan_line_start = [](int lines) {
        for (int i = 0; i < lines; ++i) {
            while (!(inp(0x3DA) & 0x01)) {}
            while (inp(0x3DA) & 0x01) {}
        }
    };
    to_scan_line_start(100);  // the beam starts scan line 99
    crtc(0x04, 0x55);
    to_scan_line_start(60);
    crtc(0x04, 0x54);
    std::vector<byte> px;
    int w, h;
    pc::displayed(px, w, h);
    for (int y = 0; y < h; ++y) {
        const int dx = y >= 50 && y < 80 ? 4 : 0;
        int wrong = 0;
        for (int x = 0; x < w; ++x) wrong += px[y * w + x] != (x + dx < w ? scanned(0, x + dx, y, false) : 0);
        EXPECT_EQ(wrong, 0) << "row " << y << " moved " << dx;
    }
}

// What the hosts show: each shown index through the DAC, 6 bits widened to
// 8 by repeating the top bits; black while the screen is off.
TEST_F(Vga, TheHostPictureIsTheShownIndicesThroughTheDac) {
    std::mt19937 rng(2);
    for (byte mode : {byte(0x13), byte(0x03)}) {
        if (mode == 0x13) {
            unchained_13h();
            fill_planes_randomly(3);
        } else {
            set_video_mode(mode);
            dos::printf("Brumelt \xFE text");
        }
        outp(0x3C8, 0);
        for (int i = 0; i < 768; ++i) outp(0x3C9, byte(rng() & 0x3F));
        std::vector<byte> px;
        std::vector<std::uint32_t> rgb;
        int w, h, rgb_w, rgb_h;
        pc::displayed(px, w, h);
        pc::displayed_rgb32(rgb, rgb_w, rgb_h);
        ASSERT_EQ(rgb_w, w);
        ASSERT_EQ(rgb_h, h);
        ASSERT_EQ(rgb.size(), px.size());
        auto wide = [](byte c) { return std::uint32_t(c << 2 | c >> 4); };
        // the window draws from the indices and their colours
        const auto colours = pc::displayed_colours();
        int wrong = 0, wrong_colour = 0;
        for (std::size_t i = 0; i < px.size(); ++i) {
            const byte* e = pc::dac() + 3 * px[i];
            wrong += rgb[i] != (wide(e[0]) << 16 | wide(e[1]) << 8 | wide(e[2]));
            wrong_colour += colours[px[i]] != rgb[i];
        }
        EXPECT_EQ(wrong, 0) << "mode " << int(mode);
        EXPECT_EQ(wrong_colour, 0) << "mode " << int(mode);
        outp(0x3C4, 0x01);
        outp(0x3C5, byte(inp(0x3C5) | 0x20));
        pc::displayed_rgb32(rgb, rgb_w, rgb_h);
        EXPECT_EQ(std::count(rgb.begin(), rgb.end(), 0u), std::ptrdiff_t(rgb.size())) << "screen off";
        const auto off = pc::displayed_colours();
        EXPECT_EQ(std::count(off.begin(), off.end(), 0u), 256) << "screen off";
    }
}

TEST_F(Vga, TextScreenShowsTheFontInAttributeColours) {
    pc::set_text_font(host::read_gzip("/nonexistent/font.psf.gz"));
    EXPECT_FALSE(pc::font_available());
    EXPECT_EQ(pc::glyph(0xDB)[0], 0) << "blank glyphs without a font";
    pc::set_text_font(host::read_gzip(host::console_font));
    if (!pc::font_available()) GTEST_SKIP() << "console font not installed";
    std::vector<byte> px;
    int w, h;
    pc::displayed(px, w, h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 400);
    byte* cell = MK_FP(0xB800, 0);
    cell[0] = 0xDB;  // full block
    cell[1] = 0x1E;  // yellow on blue
    pc::displayed(px, w, h);
    EXPECT_EQ(px[0], 62);     // yellow, through the attribute palette
    EXPECT_EQ(px[8 * 1], 0);  // next cell: black space
    EXPECT_EQ(px[15 * w + 7], 62);
}

TEST_F(Vga, TheTextCursorFollowsThePrintedTextAndBlinks) {
    dos::printf("ab");
    std::vector<byte> px;
    int w, h;
    pc::displayed(px, w, h);
    EXPECT_EQ(px[13 * w + 2 * 8], 7) << "an underline in cell 2, scan lines 13 and 14";
    EXPECT_EQ(px[14 * w + 2 * 8 + 7], 7);
    EXPECT_EQ(px[12 * w + 2 * 8], 0);
    for (int i = 0; i < 8; ++i) wait_retrace();
    pc::displayed(px, w, h);
    EXPECT_EQ(px[13 * w + 2 * 8], 0) << "off for the next 8 frames";
}

}  // namespace

namespace {

using PictureVersion = Machine;

// What moves the count the window host draws by, and what leaves it: a
// host that skipped a frame on an unmoved count would show a stale picture.
TEST_F(PictureVersion, MovesWithEveryChangeOfWhatIsShown) {
    unchained_13h();
    wait_retrace();
    struct Case {
        const char* what;
        void (*change)();
    };
    const Case cases[] = {
        {"a byte written", [] { vmem_write(7, 1); }},
        {"a block stored",
         [] {
             const byte row[4] = {1, 2, 3, 4};
             vmem_store(100, row, 4);
         }},
        {"a sprite row stored",
         [] {
             const byte row[4] = {0, 2, 0, 4};
             vmem_store_nz_rows(200, 80, row, 4, 4, 1);
         }},
        {"a copy in video memory", [] { vmem_movsb(0, 16000, 80); }},
        {"a fill", [] { vmem_stosw(300, 0x0505, 10); }},
        {"a palette entry",
         [] {
             outp(0x3C8, 3);
             for (byte c : {1, 2, 3}) outp(0x3C9, c);
         }},
        {"the screen turned off", [] { sc(0x01, 0x21); }},
        {"a CRTC register", [] { crtc(0x13, 0x28); }},
        {"a mode set", [] { set_video_mode(0x13); }},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = pc::picture_version();
        c.change();
        EXPECT_NE(pc::picture_version(), before) << c.what;
    }
}

TEST_F(PictureVersion, StandsStillOverFramesWithoutAChange) {
    unchained_13h();
    wait_retrace();
    const std::uint64_t still = pc::picture_version();
    for (int i = 0; i < 5; ++i) wait_retrace();
    vmem_read(40);
    gc(0x05, 0x41);  // how writes go: nothing shown changes
    sc(0x02, 0x03);
    EXPECT_EQ(pc::picture_version(), still);
}

// The start address changes what is shown only at the retrace that takes
// it, so that retrace moves the count once more.
TEST_F(PictureVersion, MovesAgainWhenTheRetraceTakesANewStart) {
    unchained_13h();
    wait_retrace();
    show(16000);
    const std::uint64_t written = pc::picture_version();
    wait_retrace();
    EXPECT_NE(pc::picture_version(), written);
    const std::uint64_t taken = pc::picture_version();
    wait_retrace();
    EXPECT_EQ(pc::picture_version(), taken);
}

TEST_F(PictureVersion, AlwaysMovesOnTheTextScreen) {
    const std::uint64_t first = pc::picture_version();
    EXPECT_NE(pc::picture_version(), first) << "the text is plain memory, the cursor blinks";
}

}  // namespace

namespace {

using Latches = Machine;

// The latches hold what memory held at the read, whatever changes memory
// after it: a plane's latch is taken before that plane is next written.
TEST_F(Latches, HoldTheBytesReadWhateverIsWrittenAfter) {
    struct Case {
        const char* what;
        void (*between)();
    };
    const Case cases[] = {
        {"a byte written to one plane",
         [] {
             sc(0x02, 0x02);
             vmem_write(500, 0x77);
         }},
        {"a block stored",
         [] {
             const byte row[3] = {9, 9, 9};
             vmem_store(499, row, 3);
         }},
        {"a sprite row stored",
         [] {
             const byte row[3] = {0, 9, 0};
             vmem_store_nz_rows(499, 80, row, 3, 3, 1);
         }},
        {"a fill", [] { vmem_stosw(498, 0x0909, 2); }},
        {"a pointer into a plane", [] { pc::plane(3)[500] = 9; }},
    };
    for (const Case& c : cases) {
        unchained_13h();
        for (int p = 0; p < 4; ++p) pc::plane(p)[500] = byte(0x10 + p);
        sc(0x02, 0x0F);
        vmem_read(500);
        c.between();
        sc(0x02, 0x0F);
        gc(0x05, 0x41);  // write mode 1: the latches themselves
        vmem_write(2000, 0);
        for (int p = 0; p < 4; ++p) EXPECT_EQ(pc::plane(p)[2000], 0x10 + p) << c.what << ", plane " << p;
    }
}

TEST_F(Latches, ReadModeOneComparesTheBytesRead) {
    unchained_13h();
    for (int p = 0; p < 4; ++p) pc::plane(p)[9] = p & 1 ? 0xF0 : 0x0F;
    gc(0x05, 0x48);  // read mode 1
    gc(0x02, 0x05);  // colour 5: planes 0 and 2 set
    gc(0x07, 0x0F);
    EXPECT_EQ(vmem_read(9), 0x0F);
    gc(0x05, 0x41);
    vmem_write(10, 0);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(pc::plane(p)[10], p & 1 ? 0xF0 : 0x0F) << p;
}

// The plan follows the map mask: set/reset applies to the planes it enables
// only, and the planes enabled change with every map mask write.
TEST_F(Latches, TheMapMaskDecidesWhereSetResetApplies) {
    unchained_13h();
    sc(0x02, 0x02);
    gc(0x00, 0x0F);  // set/reset: all ones
    gc(0x01, 0x01);  // enabled for plane 0 only
    for (byte mask : {0x01, 0x02, 0x03, 0x0C, 0x01}) {
        sc(0x02, mask);
        vmem_write(mask, 0x42);
        for (int p = 0; p < 4; ++p) {
            byte want = !(mask >> p & 1) ? 0 : p == 0 ? 0xFF : 0x42;
            EXPECT_EQ(pc::plane(p)[mask], want) << "map mask " << int(mask) << ", plane " << p;
        }
    }
}

}  // namespace
