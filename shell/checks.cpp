#include "checks.h"

#include <cstring>

#include "modexlib/modexlib.h"
#include "pc/dos.h"
#include "pc/regs.h"
#include "pc/smix.h"

#pragma pack(push, 1)
// Packed because the BIOS fills it by offset: 4+1+1+4+4+4+238 = 256 bytes. The version is a word
// stored low byte first, so 0102h puts 2 in ver_sec and 1 in ver_pri.
struct info {
    char signature[4];
    byte ver_sec;
    byte ver_pri;
    dword fabri;  // far pointer: offset in the low word
    dword perf;
    dword modes;
    byte buffer[238];
};
#pragma pack(pop)
static_assert(sizeof(info) == 256);

namespace {

const char vesa_signature[4] = {'V', 'E', 'S', 'A'};

constexpr long slow_ticks = 25;
constexpr word least_xms_kb = 1024;

REGS multiplex(word ax) {
    REGS r{};
    r.x.ax = ax;
    int86(0x2F, &r, &r);
    return r;
}

void report_dos() {
    REGS r{};
    r.h.ah = 0x30;
    int86(0x21, &r, &r);
    // clang-format off
    if (r.h.al < 7)
        dos::printf(". DOS %d.%d \x87" "a fait plaisir!\n", r.h.al, r.h.ah);
    else
        dos::printf(". fake DOS %d.%d you're a shit bag!\n", r.h.al, r.h.ah);
    // clang-format on
}

[[noreturn]] void fail(const char* message) {
    dos::printf("%s", message);
    dos::exit(1);
}

// The division drops a part kilobyte: 1023 free bytes count as 0.
word free_base_kb() { return word(dos::farcoreleft() / 1024); }

}  // namespace

void isVGA() {
    dos::printf("\xFE Checking video card .");
    REGS r{};
    r.x.ax = 0x1A00;
    int86(0x10, &r, &r);
    if (r.h.al != 0x1A) {
        set_video_mode(0x03);
        fail("Pas de carte VGA ?\n");
    }
    dos::printf(".");
    info block;
    if (!specVESA(&block)) return;
    dos::printf(".");
    if (std::memcmp(block.signature, &vesa_signature[0], sizeof block.signature) == 0)
        dos::printf("\n  BIOS VESA %d.%d detected - %s\n", block.ver_pri, block.ver_sec,
                    reinterpret_cast<const char*>(MK_FP(word(block.fabri >> 16), word(block.fabri))));
}

// The BIOS fills a block in conventional memory; the caller's copy may sit
// anywhere.
int specVESA(info* block) {
    auto* bios_block = static_cast<info*>(dos_alloc(sizeof(info)));
    REGS r{};
    SREGS s{};
    if (bios_block) {
        r.x.ax = 0x4F00;
        s.es = FP_SEG(bios_block);
        r.x.di = FP_OFF(bios_block);
        int86x(0x10, &r, &r, &s);
    }
    // AL = 4Fh says the function exists and AH = 0 that it succeeded. If the allocation failed, no
    // interrupt was issued and the block stays unfilled.
    bool filled = bios_block && r.h.al == 0x4F && r.h.ah == 0;
    if (filled) std::memcpy(block, bios_block, sizeof(info));
    dos_free(bios_block);
    if (filled) return 1;
    dos::printf("No VESA driver in mem.\n");
    return 0;
}

void whichDOS() {
    dos::printf("\xFE Checking OS .");
    REGS r = multiplex(0x1600);
    // AL holds the major version and AH the minor, so AX = 0A03h prints 3.10. 00h and 80h mean
    // that no enhanced-mode Windows answered, and the next probe decides.
    switch (r.h.al) {
    case 0x01:
    case 0xFF: dos::printf(". Windows/386 2.x in mem \n"); return;
    case 0x00:
    case 0x80: break;
    default: dos::printf(". Windows %d.%d in extented mode installed, beurk!\n", r.h.al, r.h.ah); return;
    }
    // A multiplex call nobody handles leaves AX as it was passed, so AL still at 80h means no
    // Windows and the DOS version is reported instead.
    if (multiplex(0x4680).h.al != 0x80)
        dos::printf(". Windows 3 in mem, beurk! \n");
    else
        report_dos();
}

void chkspd() {
    dos::printf("\xFE Checking system speed ");
    long start = dos::clock();
    // The timed work is 100 rounds of grabbing and freeing a full 320x200 sprite; 24 ticks pass
    // and 25 print the warning.
    for (int i = 0; i < 100; ++i) {
        spritetyp s;
        getsprite(0, 320, 200, &s);
        freesprite(&s);
    }
    dword ticks = dword(dos::clock() - start);
    if (ticks >= slow_ticks)
        dos::printf(": %d Not enough!!\n", int(ticks));
    else
        dos::printf(": %d.\n", int(ticks));
}

void chkmem() {
    dos::printf("\xFE Checking available memory , base  = %05u kb\n", free_base_kb());
    if (!init_xms()) {
        dos::printf("ERROR:  Can not initialize extended memory\n");
        fail("HIMEM.SYS must be installed\n");
    }
    dos::printf("                              xms   = %05u kb\n", getfreexms());
    // The amount is printed first, so the user sees it when this ends the program: 1024 kb passes,
    // 1023 does not.
    if (getfreexms() < least_xms_kb) fail("ERROR:  Insufficient free XMS\n");
    dos::printf("                              total = %05lu kb\n", (unsigned long)(getfreexms() + free_base_kb()));
}
