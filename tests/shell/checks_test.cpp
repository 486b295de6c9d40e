// The start-up report with each answer the machine can give.
#include "shell/checks.h"

#include <string>

#include "pc/dos.h"
#include "pc/internal/conventional.h"
#include "pc/smix.h"
#include "shell_fixture.h"

namespace {

// As wide as the text before "base" in the memory report, so the xms and total lines stand in the
// same column.
const std::string spaces(30, ' ');

TEST_F(Shell, VideoCardWithAndWithoutVesa) {
    isVGA();
    EXPECT_EQ(console(), "\xFE Checking video card ...\n  BIOS VESA 1.2 detected - Brumelt PC VGA\n");
    pc::reset();
    pc::set_vesa_available(false);
    isVGA();
    // The dots count the stages passed: one without VGA, two without VESA, three with both.
    EXPECT_EQ(console(), "\xFE Checking video card ..No VESA driver in mem.\n");
}

TEST_F(Shell, NoVgaEndsTheProgramInTextMode) {
    // Starts from a graphics mode, so that finding mode 3 (text) at the end proves a switch.
    set_video_mode(0x13);
    pc::set_display_available(false);
    EXPECT_EQ(exit_code(isVGA), 1);
    EXPECT_EQ(console(), "\xFE Checking video card .Pas de carte VGA ?\n");
    EXPECT_EQ(MK_FP(pc::bda_seg, pc::bda_video_mode)[0], 0x03);
}

TEST_F(Shell, OperatingSystemByDosVersion) {
    struct Case {
        byte major, minor;
        // Reports with \x87 are split before the "a", a hex digit the escape would otherwise
        // swallow.
        std::string report;
    } cases[] = {
        // clang-format off
        {6, 22, ". DOS 6.22 \x87" "a fait plaisir!\n"},
        {5, 0, ". DOS 5.0 \x87" "a fait plaisir!\n"},
        // clang-format on
        {7, 10, ". fake DOS 7.10 you're a shit bag!\n"},
        {8, 0, ". fake DOS 8.0 you're a shit bag!\n"},
    };
    for (const Case& c : cases) {
        // Clears the previous case's output, since each comparison takes the whole console.
        pc::reset();
        pc::set_dos_version(c.major, c.minor);
        whichDOS();
        EXPECT_EQ(console(), "\xFE Checking OS ." + c.report);
    }
}

// Conventional memory taken until 'kb' are left free.
void leave_conventional(word kb) {
    while (dos::farcoreleft() / 1024 > kb) {
        // A request is a 16-bit size, so a large excess goes in several blocks: 90112 bytes over
        // takes 65520, then 24592.
        dword over = dos::farcoreleft() - dword(kb) * 1024;
        ASSERT_NE(dos_alloc(word(std::min<dword>(over, 0xFFF0))), nullptr);
    }
    ASSERT_EQ(dos::farcoreleft() / 1024, kb);
}

// Extended memory taken until 'kb' are left free.
void leave_extended(word kb) {
    REGS r{};
    SREGS s{};
    r.h.ah = 0x09;
    // XMS function 09h takes its size in kilobytes in DX and returns 1 in AX on success. A kb
    // above what is free would wrap to a huge request.
    r.x.dx = word(getfreexms() - kb);
    pc::xms_entry(&r, &s);
    ASSERT_EQ(r.x.ax, 1);
}

TEST_F(Shell, MemoryReportAndItsThreshold) {
    struct Case {
        word xms_kb;
        std::string report;
        // 1 where the report stops at the error, -1 where it reaches the total, which is base plus
        // xms: 412 + 1024 = 1436.
        int exit;
    } cases[] = {
        {1024, spaces + "xms   = 01024 kb\n" + spaces + "total = 01436 kb\n", -1},
        {15360, spaces + "xms   = 15360 kb\n" + spaces + "total = 15772 kb\n", -1},
        {1023, spaces + "xms   = 01023 kb\nERROR:  Insufficient free XMS\n", 1},
        {0, spaces + "xms   = 00000 kb\nERROR:  Insufficient free XMS\n", 1},
    };
    for (const Case& c : cases) {
        pc::reset();
        leave_conventional(412);
        init_xms();
        leave_extended(c.xms_kb);
        EXPECT_EQ(exit_code(chkmem), c.exit) << c.xms_kb;
        EXPECT_EQ(console(), "\xFE Checking available memory , base  = 00412 kb\n" + c.report) << c.xms_kb;
    }
}

}  // namespace
