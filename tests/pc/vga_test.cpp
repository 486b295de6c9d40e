#include <cstring>
#include <random>

#include "machine_fixture.h"
#include "pc/dos.h"
#include "pc/text_font.h"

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
    seq(0x02, 0x05);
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
    seq(0x02, 0x0B);  // not plane 2
    vmem_write(2000, 0xEE);
    EXPECT_EQ(pc::plane(0)[2000], 1);
    EXPECT_EQ(pc::plane(1)[2000], 2);
    EXPECT_EQ(pc::plane(2)[2000], 0);
    EXPECT_EQ(pc::plane(3)[2000], 4);
}

TEST_F(Vga, OrDataRotateCombinesWithTheLatch) {
    unchained_13h();
    struct Case { byte old, col, expect; };
    for (Case c : {Case{5, 128, 133}, Case{200, 128, 200}, Case{0, 0, 0}}) {
        pc::plane(1)[81] = c.old;
        seq(0x02, 0x02);
        gc(0x03, 0x10);
        vmem_read(81);
        vmem_write(81, c.col);
        gc(0x03, 0x00);
        EXPECT_EQ(pc::plane(1)[81], c.expect) << int(c.old) << " | " << int(c.col);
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
};

class BlockForms : public Machine, public ::testing::WithParamInterface<RegisterState> {
protected:
    std::vector<byte> snapshot() {
        std::vector<byte> all;
        for (int p = 0; p < 4; ++p) all.insert(all.end(), pc::plane(p), pc::plane(p) + 65536);
        return all;
    }
    void fill_random(unsigned seed) {
        std::mt19937 rng(seed);
        for (int p = 0; p < 4; ++p)
            for (int a = 0; a < 65536; ++a) pc::plane(p)[a] = byte(rng() % 4 == 0 ? 0 : rng());
    }
    void apply(const RegisterState& s) {
        seq(0x02, s.map_mask);
        gc(0x05, s.mode);
        gc(0x03, s.rotate);
        gc(0x08, s.bit_mask);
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
    struct Move { word dst, src; dword count; };
    for (Move m : {Move{0, 48000, 16000}, Move{100, 90, 50}, Move{90, 100, 50}, Move{65500, 10, 100},
                   Move{5, 65530, 40}}) {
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
    struct Store { word dst; dword count; };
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

TEST_P(BlockForms, StoswMatchesTheByteLoop) {
    struct Fill { word dst; word value; dword count; };
    for (Fill f : {Fill{0, 0x1234, 65535}, Fill{65535, 0xABCD, 3}, Fill{10, 0x00FF, 40000}}) {
        compare([&] { vmem_stosw(f.dst, f.value, f.count); },
                [&] {
                    for (dword i = 0; i < f.count; ++i) {
                        vmem_write(word(f.dst + 2 * i), byte(f.value));
                        vmem_write(word(f.dst + 2 * i + 1), byte(f.value >> 8));
                    }
                });
    }
}

INSTANTIATE_TEST_SUITE_P(States, BlockForms, ::testing::ValuesIn(states),
                         [](const auto& info) {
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
    set_mode(0x13);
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
    std::vector<byte> px;
    std::vector<std::uint32_t> rgb;
    int w, h;
    pc::displayed(px, w, h);
    pc::to_rgb32(px, rgb);
    EXPECT_EQ(rgb[0], 0xFF8200u);
    seq(0x01, 0x21);
    pc::to_rgb32(px, rgb);
    EXPECT_EQ(rgb[0], 0u);
}

TEST_F(Vga, TextScreenShowsTheFontInAttributeColours) {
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
    EXPECT_EQ(px[0], 62);            // yellow, through the attribute palette
    EXPECT_EQ(px[8 * 1], 0);         // next cell: black space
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
