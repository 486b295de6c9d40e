#include "pc/xms.h"

#include <gtest/gtest.h>

#include <cstring>

#include "pc/machine/machine.h"

namespace {

struct XmsTest : ::testing::Test {
    // A move record and a data area in conventional memory.
    byte* record = nullptr;
    byte* data = nullptr;

    void SetUp() override {
        pc::reset();
        record = static_cast<byte*>(dos_alloc(16));
        data = static_cast<byte*>(dos_alloc(64));
    }
    void TearDown() override { pc::reset(); }

    REGS call(byte function, word dx = 0) {
        REGS r{};
        SREGS s{};
        r.h.ah = function;
        r.x.dx = dx;
        pc::xms_entry(&r, &s);
        return r;
    }
    word free_kb() { return call(0x08).x.dx; }
    word allocate(word kb) {
        REGS r = call(0x09, kb);
        EXPECT_EQ(r.x.ax, 1) << "allocating " << kb << " KB";
        return r.x.dx;
    }

    static dword far(const byte* p) { return dword(FP_SEG(p)) << 16 | FP_OFF(p); }
    REGS move(dword length, word src, dword src_off, word dst, dword dst_off) {
        auto put = [&](int at, dword v, int bytes) {
            for (int i = 0; i < bytes; ++i) record[at + i] = byte(v >> 8 * i);
        };
        put(0, length, 4);
        put(4, src, 2);
        put(6, src_off, 4);
        put(10, dst, 2);
        put(12, dst_off, 4);
        REGS r{};
        SREGS s{};
        r.h.ah = 0x0B;
        s.ds = FP_SEG(record);
        r.x.si = FP_OFF(record);
        pc::xms_entry(&r, &s);
        return r;
    }
};

TEST_F(XmsTest, BlocksComeOutOfTheFreeMemoryAndGoBack) {
    word total = free_kb();
    ASSERT_GE(total, 1024);
    EXPECT_EQ(call(0x08).x.ax, total);  // one pool: the largest block is all of it
    word a = allocate(100), b = allocate(total - 100);
    EXPECT_EQ(free_kb(), 0);
    REGS none = call(0x09, 1);
    EXPECT_EQ(none.x.ax, 0);
    EXPECT_EQ(none.h.bl, 0xA0);
    EXPECT_EQ(call(0x0A, a).x.ax, 1);
    EXPECT_EQ(free_kb(), 100);
    REGS twice = call(0x0A, a);
    EXPECT_EQ(twice.x.ax, 0);
    EXPECT_EQ(twice.h.bl, 0xA2);
    call(0x0A, b);
    EXPECT_EQ(free_kb(), total);
    EXPECT_NE(allocate(1), a) << "a released handle is not handed out again at once";
}

TEST_F(XmsTest, HandlesRunOut) {
    for (int i = 0; i < 32; ++i) allocate(0);
    REGS r = call(0x09, 0);
    EXPECT_EQ(r.x.ax, 0);
    EXPECT_EQ(r.h.bl, 0xA1);
}

TEST_F(XmsTest, MoveCarriesBytesBothWays) {
    word h = allocate(1);
    for (int i = 0; i < 64; ++i) data[i] = byte(i + 1);
    ASSERT_EQ(move(64, 0, far(data), h, 1024 - 64).x.ax, 1);
    std::memset(data, 0, 64);
    ASSERT_EQ(move(8, h, 1024 - 64 + 4, 0, far(data + 10)).x.ax, 1);
    const byte expected[8] = {5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(std::memcmp(data + 10, expected, 8), 0);
    EXPECT_EQ(data[9], 0);
    EXPECT_EQ(data[18], 0);
}

TEST_F(XmsTest, MoveRefusesWhatDoesNotFit) {
    word h = allocate(1);
    const dword conv = far(data);
    struct Case {
        const char* what;
        dword length;
        word src;
        dword src_off;
        word dst;
        dword dst_off;
        byte error;
    } cases[] = {
        {"odd length", 3, 0, conv, h, 0, 0xA7},
        {"unknown source", 2, 999, 0, h, 0, 0xA3},
        {"unknown destination", 2, h, 0, 999, 0, 0xA5},
        {"source past the block", 2, h, 1023, 0, conv, 0xA4},
        {"destination past the block", 2, 0, conv, h, 1023, 0xA6},
        {"length past the block", 0x80000000, h, 0, 0, conv, 0xA4},
        {"beyond the first megabyte", 16, 0, 0xFFFF0000 | 0xFFF8, h, 0, 0xA4},
    };
    for (const Case& c : cases) {
        REGS r = move(c.length, c.src, c.src_off, c.dst, c.dst_off);
        EXPECT_EQ(r.x.ax, 0) << c.what;
        EXPECT_EQ(r.h.bl, c.error) << c.what;
    }
}

}  // namespace
