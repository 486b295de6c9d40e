#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pc/dos.h"
#include "pc/xms.h"
#include "tests/pc/machine_fixture.h"

namespace {

using Dos = Machine;

std::string order;
void first() { order += "1"; }
void second() { order += "2"; }
void third() { order += "3"; }

TEST_F(Dos, ExitRunsTheHandlersLastFirstThenStops) {
    order.clear();
    dos::atexit(first);
    dos::atexit(second);
    dos::atexit(third);
    try {
        dos::exit(3);
        FAIL() << "exit returned";
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.code, 3);
    }
    EXPECT_EQ(order, "321");
}

TEST_F(Dos, ResetForgetsTheHandlers) {
    order.clear();
    dos::atexit(first);
    pc::reset();
    EXPECT_THROW(dos::exit(0), pc::ProgramExit);
    EXPECT_EQ(order, "");
}

TEST_F(Dos, BlasterIsASoundBlasterSixteenUntilSet) {
    ::setenv("BLASTER", "A280", 1);
    pc::reset();
    EXPECT_STREQ(dos::getenv("BLASTER"), "A220 I7 D1 H5 T6") << "the machine reads no variable of its own";
    ::unsetenv("BLASTER");
    pc::set_env("BLASTER", "A240 I5 D3");
    EXPECT_STREQ(dos::getenv("BLASTER"), "A240 I5 D3");
    pc::unset_env("BLASTER");
    EXPECT_EQ(dos::getenv("BLASTER"), nullptr);
}

TEST_F(Dos, RandIsFifteenBitsAndRepeatsForASeed) {
    dos::srand(42);
    std::vector<int> a;
    a.reserve(1000);
    for (int i = 0; i < 1000; ++i) a.push_back(dos::rand());
    dos::srand(42);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(dos::rand(), a[i]);
    EXPECT_EQ(*std::max_element(a.begin(), a.end()) <= 32767, true);
    EXPECT_GT(*std::max_element(a.begin(), a.end()), 30000);
    pc::reset();
    int after_reset = dos::rand();
    dos::srand(1);
    EXPECT_EQ(dos::rand(), after_reset) << "power-on seed is 1";
    // The C standard's example generator, so every machine deals the same.
    dos::srand(1);
    const int seed_one[] = {16838, 5758, 10113, 17515, 31051};
    for (int expected : seed_one) EXPECT_EQ(dos::rand(), expected);
}

TEST_F(Dos, PlatformQueriesAnswerAsAPlainDosMachine) {
    struct Case {
        int intno;
        word ax;
        byte al;
    };
    for (Case c : {Case{0x21, 0x3000, 6}, Case{0x2F, 0x1600, 0x00}, Case{0x2F, 0x4680, 0x80}, Case{0x2F, 0x4300, 0x80},
                   Case{0x2F, 0x7A00, 0x00}, Case{0x10, 0x1A00, 0x1A}}) {
        REGS r{};
        r.x.ax = c.ax;
        int86(c.intno, &r, &r);
        EXPECT_EQ(r.h.al, c.al) << std::hex << c.intno << ":" << c.ax;
    }
    REGS r{};
    r.h.ah = 0x30;
    int86(0x21, &r, &r);
    EXPECT_EQ(r.h.ah, 22) << "DOS 6.22";
}

TEST_F(Dos, NoDisplayMeansNoVgaAnswer) {
    pc::set_display_available(false);
    REGS r{};
    r.x.ax = 0x1A00;
    int86(0x10, &r, &r);
    pc::set_display_available(true);
    EXPECT_NE(r.h.al, 0x1A);
}

TEST_F(Dos, VbeInformationNamesTheMaker) {
    auto* block = static_cast<byte*>(dos_alloc(256));
    ASSERT_NE(block, nullptr);
    REGS r{};
    SREGS s{};
    r.x.ax = 0x4F00;
    s.es = FP_SEG(block);
    r.x.di = FP_OFF(block);
    int86x(0x10, &r, &r, &s);
    EXPECT_EQ(r.x.ax, 0x004F);
    EXPECT_EQ(std::memcmp(block, "VESA", 4), 0);
    EXPECT_EQ(block[5], 1);
    EXPECT_EQ(block[4], 2);
    word off = word(block[6] | block[7] << 8), seg = word(block[8] | block[9] << 8);
    EXPECT_GT(std::strlen(reinterpret_cast<const char*>(MK_FP(seg, off))), 0u);
    dos_free(block);
}

TEST_F(Dos, XmsEntryFromTheMultiplexReachesTheDriver) {
    REGS r{};
    SREGS s{};
    r.x.ax = 0x4310;
    int86x(0x2F, &r, &r, &s);
    REGS call{};
    call.h.ah = 0x08;
    farcall(s.es, r.x.bx, &call, &s);
    EXPECT_GE(call.x.dx, 1024) << "free extended memory in KB";
    EXPECT_THROW(farcall(0x1234, 0, &call, &s), std::logic_error);
}

TEST_F(Dos, ConventionalBlocksAreReleasedAndReused) {
    dword free0 = dos::farcoreleft();
    void* a = dos_alloc(1000);
    void* b = dos_alloc(1000);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(free0 - dos::farcoreleft(), 2 * 1008u);
    dos_free(a);
    EXPECT_EQ(dos_alloc(500), a) << "the freed hole is taken first";
    EXPECT_EQ(MK_FP(FP_SEG(b), FP_OFF(b)), b);
    EXPECT_EQ(dos_alloc(65535) != nullptr, true);
}

// The far heap is the machine's: a power-on gives every block back, and a
// pointer a program kept from before it frees nothing of the new run.
TEST_F(Dos, FarBlocksAreGivenBackAtPowerOn) {
    pc::reset();
    const dword free0 = dos::farcoreleft();
    auto* sprite = static_cast<byte*>(dos::farmalloc(70000));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(free0 - dos::farcoreleft(), 70000u);
    EXPECT_EQ(FP_OFF(sprite), 0);
    EXPECT_EQ(dos::farmalloc(free0), nullptr);
    pc::reset();
    EXPECT_EQ(dos::farcoreleft(), free0);
    auto* fresh = static_cast<byte*>(dos::farmalloc(100));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, sprite) << "no block starts where one did before the power-on";
    fresh[0] = 7;
    dos::farfree(sprite);  // the kept pointer
    EXPECT_EQ(free0 - dos::farcoreleft(), 112u);
    EXPECT_EQ(fresh[0], 7);
    dos::farfree(fresh);
    EXPECT_EQ(dos::farcoreleft(), free0);
    EXPECT_EQ(dos::farmalloc(100), sprite) << "once freed, the place is taken first again";
}

TEST_F(Dos, PrintedBytesReachTheLogAndTheTextScreen) {
    // clang-format off
    dos::printf("\xFE Checking OS .. DOS %d.%d \x87" "a\n", 6, 22);
    dos::printf("x\a");
    EXPECT_EQ(pc::console_log(), "\xFE Checking OS .. DOS 6.22 \x87" "a\nx\a");
    // clang-format on
    const byte* screen = MK_FP(0xB800, 0);
    EXPECT_EQ(screen[0], 0xFE);
    EXPECT_EQ(screen[1], 0x07);
    EXPECT_EQ(screen[160], 'x') << "the line feed also returned the carriage";
    dos::clrscr();
    EXPECT_EQ(screen[0], ' ');
}

TEST_F(Dos, TheTextScreenReadsBackAsLinesWithoutTrailingBlanks) {
    EXPECT_EQ(pc::text_screen(), "");
    dos::printf("\n  indented  \n\n\xFE last\n");
    EXPECT_EQ(pc::text_screen(), "\n  indented\n\n\xFE last\n");
    for (int i = 0; i < 30; ++i) dos::printf("%079d\n", i);  // scrolled: every row full
    const std::string all = pc::text_screen();
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 24);
    EXPECT_EQ(all.substr(0, 80), std::string(77, '0') + "06\n");
}

TEST_F(Dos, TheTextScreenScrollsAtTheBottom) {
    for (int i = 0; i < 26; ++i) dos::printf("line %d\n", i);
    const char* top = reinterpret_cast<const char*>(MK_FP(0xB800, 0));
    EXPECT_EQ(top[0], 'l');
    EXPECT_EQ(top[10], '2') << "line 2 is now the first";
}

// The data folder 'root' and, beside it, a file of this computer that no
// path may reach.
class Drive : public Machine {
protected:
    std::filesystem::path base, root;
    void SetUp() override {
        Machine::SetUp();
        base = std::filesystem::temp_directory_path() / ("drive_test_" + std::to_string(::getpid()));
        root = base / "data";
        std::filesystem::create_directories(root / "pcx");
        std::filesystem::create_directories(root / "Snd");
        std::ofstream(root / "pcx" / "intro01.pcx") << "picture";
        std::ofstream(root / "Snd" / "NIVEAU1.SND") << "sounds";
        std::ofstream(base / "outside.txt") << "secret";
        pc::set_data_dir(root.string());
        pc::set_cwd("C:\\BIN");
    }
    void TearDown() override {
        std::filesystem::remove_all(base);
        pc::set_data_dir("data");
        pc::mount_folder("BIN", "");
    }
    static std::string read(const char* path) {
        std::FILE* f = dos::fopen(path, "rb");
        if (!f) return "<missing>";
        char buf[64] = {};
        std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        return std::string(buf, n);
    }
};

TEST_F(Drive, DosPathsMatchWithoutRegardToCase) {
    struct Case {
        const char* path;
        const char* expect;
    };
    for (Case c : {Case{"..\\pcx\\intro01.pcx", "picture"}, Case{"..\\PCX\\INTRO01.PCX", "picture"},
                   Case{"C:\\pcx\\Intro01.Pcx", "picture"}, Case{"../snd/niveau1.snd", "sounds"},
                   Case{"\\SND\\.\\niveau1.snd", "sounds"}, Case{"..\\pcx\\intro02.pcx", "<missing>"},
                   Case{"..\\pcx", "<missing>"}}) {
        EXPECT_EQ(read(c.path), c.expect) << c.path;
    }
}

TEST_F(Drive, NoPathLeavesTheDrive) {
    for (const char* path : {"..\\..\\outside.txt", "C:\\..\\outside.txt", "\\pcx\\..\\..\\outside.txt",
                             "D:\\pcx\\intro01.pcx", "..\\pcx\\*.pcx", ""}) {
        EXPECT_EQ(read(path), "<missing>") << path;
    }
}

TEST_F(Drive, LinksInsideTheDataFolderStillStayOnTheDrive) {
    namespace fs = std::filesystem;
    fs::create_symlink(base / "outside.txt", root / "pcx" / "out.pcx");
    fs::create_directory_symlink(base, root / "up");
    fs::create_symlink(base / "made.cfg", root / "pcx" / "nowhere.cfg");  // leads to no file yet
    fs::create_symlink("intro01.pcx", root / "pcx" / "alias.pcx");
    for (const char* path : {"..\\pcx\\out.pcx", "..\\up\\outside.txt", "C:\\UP\\OUTSIDE.TXT"})
        EXPECT_EQ(read(path), "<missing>") << path;
    EXPECT_EQ(read("..\\pcx\\alias.pcx"), "picture") << "a link that stays inside works";
    for (const char* path : {"..\\up\\made.cfg", "..\\pcx\\nowhere.cfg", "..\\pcx\\out.pcx"})
        EXPECT_EQ(dos::fopen(path, "wb"), nullptr) << path;
    EXPECT_FALSE(fs::exists(base / "made.cfg"));
    std::ifstream outside(base / "outside.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "secret");
}

TEST_F(Drive, TheCurrentDirectoryOfTheNetworkProgram) {
    pc::set_cwd("C:\\PCX");
    EXPECT_EQ(read("INTRO01.PCX"), "picture");
    EXPECT_EQ(read("..\\snd\\niveau1.snd"), "sounds");
}

TEST_F(Drive, WritesStayOnTheDrive) {
    std::FILE* f = dos::fopen("..\\BRUMELT.CFG", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("cfg", f);
    std::fclose(f);
    EXPECT_EQ(read("C:\\brumelt.cfg"), "cfg");
    EXPECT_EQ(dos::fopen("..\\..\\escape.cfg", "wb"), nullptr);
}

// The player's folder: C:\BIN lies outside the data folder, its files
// written and read there, the rest of the drive where it was, and no path
// leaves the player's folder either.
TEST_F(Drive, AMountedFolderHoldsThePlayersFiles) {
    namespace fs = std::filesystem;
    const fs::path own = base / "own";
    fs::create_directories(own);
    std::ofstream(own / "old.hig") << "table";
    fs::create_symlink(base / "outside.txt", own / "link.hig");
    pc::mount_folder("bin", own.string());
    std::FILE* f = dos::fopen("BRUMELT.HIG", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_TRUE(fs::exists(own / "brumelt.hig")) << "written in the player's folder";
    EXPECT_FALSE(fs::exists(root / "bin"));
    struct Case {
        const char* path;
        const char* expect;
    };
    for (Case c : {Case{"brumelt.hig", "new"}, Case{"C:\\BIN\\OLD.HIG", "table"}, Case{"\\bin\\.\\old.hig", "table"},
                   Case{"..\\pcx\\intro01.pcx", "picture"}, Case{"..\\bin\\..\\snd\\niveau1.snd", "sounds"},
                   Case{"link.hig", "<missing>"}, Case{"..\\..\\outside.txt", "<missing>"}}) {
        EXPECT_EQ(read(c.path), c.expect) << c.path;
    }
    pc::mount_folder("BIN", "");
    EXPECT_EQ(read("old.hig"), "<missing>") << "taken back: C:\\BIN is the data folder's again";
}

}  // namespace
