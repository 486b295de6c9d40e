#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "modex_test.h"
#include "pc/ports.h"

namespace {

namespace fs = std::filesystem;
using bytes = std::vector<byte>;

// A PCX file as the loader reads it: header, data block, palette.
struct pcx_file {
    word xa = 319, ya = 199;
    byte signature = 0x0A, nbbit = 8, nbplan = 1;
    bytes data;
    std::array<byte, 768> pal{};

    bytes contents() const {
        bytes f(128 + data.size() + pal.size(), 0);
        f[0] = signature;
        f[1] = 5;
        f[2] = 1;
        f[3] = nbbit;
        f[8] = byte(xa), f[9] = byte(xa >> 8);
        f[10] = byte(ya), f[11] = byte(ya >> 8);
        f[65] = nbplan;
        std::copy(data.begin(), data.end(), f.begin() + 128);
        std::copy(pal.begin(), pal.end(), f.end() - 768);
        return f;
    }
};

// Runs of 'value' for 'count' pixels, as long runs of 63 and one shorter.
void append_runs(bytes& data, int count, byte value) {
    for (; count > 0; count -= 63) {
        data.push_back(byte(0xC0 + std::min(count, 63)));
        data.push_back(value);
    }
}

// A stream that starts with 'prefix' decoding to 'prefix_pixels' pixels and
// fills the rest of the picture with 9, then the marker.
bytes picture_data(const bytes& prefix, int prefix_pixels, byte marker = 0x0C) {
    bytes data = prefix;
    append_runs(data, 64000 - prefix_pixels, 9);
    data.push_back(marker);
    return data;
}

class Pcx : public Modex {
protected:
    void SetUp() override {
        Modex::SetUp();
        dir = fs::temp_directory_path() / ("modexlib-pcx-" + std::to_string(::getpid()));
        fs::create_directories(dir / "pcx");
        fs::create_directories(dir / "bin");
        pc::set_data_dir(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }

    // 'name' inside the data folder, e.g. "pcx/test.pcx".
    void put(const std::string& name, const bytes& contents) {
        std::ofstream f(dir / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(contents.data()), std::streamsize(contents.size()));
    }

    // The exit code and the console text of a load that must fail, which
    // must have given the text screen back first.
    std::pair<int, std::string> failed_load(const char* name) {
        init_modex();
        const std::size_t before = pc::console_log().size();
        try {
            loadpcx(name);
        } catch (const pc::ProgramExit& e) {
            std::vector<byte> shown;
            int w, h;
            pc::displayed(shown, w, h);
            EXPECT_EQ(w, 640) << "still in the 320 by 200 mode";
            return {e.code, pc::console_log().substr(before)};
        }
        return {-1, "returned"};
    }

    fs::path dir;
};

}  // namespace

TEST_F(Pcx, CodeBytesDecodeAsRunsOrSinglePixels) {
    struct Case {
        bytes prefix;
        bytes pixels;
    };
    const Case cases[] = {
        {{0xC1, 0x07}, {7}},
        {{0xFF, 0x00}, bytes(63, 0)},
        {{0xC0}, {0xC0}},
        {{0x3F}, {0x3F}},
        {{0xC3, 0xFE, 0x01, 0xC2, 0xC1}, {0xFE, 0xFE, 0xFE, 0x01, 0xC1, 0xC1}},
    };
    for (const Case& c : cases) {
        pcx_file f;
        f.data = picture_data(c.prefix, int(c.pixels.size()));
        put("pcx/codes.pcx", f.contents());
        loadpcx("..\\pcx\\codes.pcx");
        EXPECT_TRUE(std::equal(c.pixels.begin(), c.pixels.end(), vscreen)) << int(c.prefix[0]);
        EXPECT_TRUE(std::all_of(vscreen + c.pixels.size(), vscreen + 64000, [](byte b) { return b == 9; }));
    }
}

TEST_F(Pcx, PaletteIsTakenToSixBits) {
    pcx_file f;
    f.data = picture_data({}, 0);
    f.pal[0] = 255, f.pal[1] = 128, f.pal[2] = 3;
    f.pal[765] = 4, f.pal[766] = 7, f.pal[767] = 252;
    put("pcx/pal.pcx", f.contents());
    loadpcx("..\\pcx\\pal.pcx");
    byte card[768];
    getpal(card);
    EXPECT_EQ(card[0], 63);
    EXPECT_EQ(card[1], 32);
    EXPECT_EQ(card[2], 0);
    EXPECT_EQ(card[765], 1);
    EXPECT_EQ(card[766], 1);
    EXPECT_EQ(card[767], 63);
    EXPECT_EQ(vscreen[63999], 9);
}

// The marker tells a palette from the middle of the pixel data: without
// it the picture is refused, not shown in false colours.
TEST_F(Pcx, APaletteWithoutItsMarkerEndsTheProgram) {
    const std::pair<int, std::string> refused{1, "Peut pas lire la palette dans ..\\pcx\\pal.pcx"};
    pcx_file f;
    f.data = picture_data({}, 0, 0x55);
    put("pcx/pal.pcx", f.contents());
    EXPECT_EQ(failed_load("..\\pcx\\pal.pcx"), refused);
    // The last pixel's run taking the data block's last byte leaves no marker.
    f.data.clear();
    append_runs(f.data, 63999, 9);
    f.data.push_back(0x0C);  // pixel 63,999
    put("pcx/pal.pcx", f.contents());
    EXPECT_EQ(failed_load("..\\pcx\\pal.pcx"), refused);
    // Bytes between the last pixel and the marker are ignored.
    f.data = picture_data({}, 0);
    f.data.insert(f.data.end() - 1, {0x01, 0x02, 0x03});
    put("pcx/pal.pcx", f.contents());
    loadpcx("..\\pcx\\pal.pcx");
    EXPECT_EQ(vscreen[63999], 9);
}

// A picture whose data stops before its last pixel is refused with the
// file's name, not loaded half-way.
TEST_F(Pcx, APictureCutShortEndsTheProgram) {
    pcx_file f;
    // A data block of the largest size, one run a pixel: 32,759 pixels.
    f.data.clear();
    while (f.data.size() < 65518) f.data.insert(f.data.end(), {0xC1, 0x09});
    f.data.push_back(0x0C);
    put("pcx/cut.pcx", f.contents());
    EXPECT_EQ(failed_load("..\\pcx\\cut.pcx"),
              std::make_pair(1, std::string("Erreur de lecture du fichier ..\\pcx\\cut.pcx bye,bye !! ")));

    f.data = picture_data({}, 0);
    bytes whole = f.contents();
    bytes half(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2));
    put("pcx/cut.pcx", half);
    const auto [code, said] = failed_load("..\\pcx\\cut.pcx");
    EXPECT_EQ(code, 1);
    EXPECT_NE(said.find("cut.pcx"), std::string::npos) << said;
}

TEST_F(Pcx, OnlyTheEdgesAndTheSignatureAreChecked) {
    struct Case {
        word xa, ya;
        byte signature, nbbit, nbplan;
        bool accepted;
    };
    const Case cases[] = {
        {319, 199, 0x0A, 8, 1, true},  {319, 199, 0x0A, 1, 3, true},  {639, 479, 0x0A, 8, 1, false},
        {639, 199, 0x0A, 8, 1, false}, {319, 479, 0x0A, 8, 1, false}, {319, 199, 0x0B, 8, 1, false},
    };
    for (const Case& c : cases) {
        pcx_file f;
        f.xa = c.xa, f.ya = c.ya, f.signature = c.signature, f.nbbit = c.nbbit, f.nbplan = c.nbplan;
        f.data = picture_data({}, 0);
        put("pcx/edge.pcx", f.contents());
        if (c.accepted) {
            loadpcx("..\\pcx\\edge.pcx");
            EXPECT_EQ(vscreen[0], 9);
        } else {
            EXPECT_EQ(failed_load("..\\pcx\\edge.pcx"),
                      std::make_pair(1, std::string("Le fichier ..\\pcx\\edge.pcx n'a pas le format VGA 320x200 !")))
                << c.xa << "x" << c.ya;
        }
    }
}

TEST_F(Pcx, DataBlockOf65520BytesIsTheLargestAccepted) {
    pcx_file f;
    f.data.assign(65520, 0x21);  // 64,000 pixels, the rest ignored up to the marker
    f.data.back() = 0x0C;
    put("pcx/big.pcx", f.contents());
    loadpcx("..\\pcx\\big.pcx");
    EXPECT_EQ(vscreen[63999], 0x21);

    f.data.push_back(0x0C);
    put("pcx/big.pcx", f.contents());
    EXPECT_EQ(failed_load("..\\pcx\\big.pcx"),
              std::make_pair(1, std::string("Fichier ..\\pcx\\big.pcx trop grand !!")));
}

TEST_F(Pcx, NamesWithoutADotGetTheExtension) {
    pcx_file f;
    f.data = picture_data({0x05}, 1);
    put("bin/mouse01.pcx", f.contents());
    loadpcx("mouse01");
    EXPECT_EQ(vscreen[0], 5);

    // A dot anywhere, even in the directory part, keeps the name as it is.
    f.data = picture_data({0x06}, 1);
    put("pcx/mouse02", f.contents());
    loadpcx("..\\pcx\\mouse02");
    EXPECT_EQ(vscreen[0], 6);
}

TEST_F(Pcx, MissingFilesAreNamedAsTheCallerGaveThem) {
    EXPECT_EQ(failed_load("absent"), std::make_pair(1, std::string("Le fichier absent est manquant ! ")));
    EXPECT_EQ(failed_load("..\\pcx\\absent.pcx"),
              std::make_pair(1, std::string("Le fichier ..\\pcx\\absent.pcx est manquant ! ")));
    // A name that would not fit the 80-byte buffer is not opened at all.
    const std::string longname(79, 'a');
    put("bin/" + longname + ".PCX", pcx_file{}.contents());
    EXPECT_EQ(failed_load(longname.c_str()).first, 1);
    // However long the name, the message carries all of it.
    const std::string very_long = "..\\pcx\\" + std::string(300, 'b') + ".pcx";
    EXPECT_EQ(failed_load(very_long.c_str()), std::make_pair(1, "Le fichier " + very_long + " est manquant ! "));
}

TEST_F(Pcx, ShortStreamsEndTheProgramAndLongRunsAreCut) {
    struct Case {
        const char* name;
        bytes data;
    };
    const Case short_ones[] = {
        {"empty", {}},
        {"three pixels", {0x09, 0x09, 0x09, 0x0C}},
        {"dangling run", {0x09, 0x09, 0xC5}},  // a run code without its value
    };
    for (const Case& c : short_ones) {
        pcx_file f;
        f.data = c.data;
        put("pcx/short.pcx", f.contents());
        EXPECT_EQ(failed_load("..\\pcx\\short.pcx"),
                  std::make_pair(1, std::string("Erreur de lecture du fichier ..\\pcx\\short.pcx bye,bye !! ")))
            << c.name;
    }
    bytes long_run;
    append_runs(long_run, 63990, 9);
    long_run.insert(long_run.end(), {0xFF, 0x09, 0xFF, 0x44, 0x0C});  // 63 more would pass the end
    std::fill_n(vscreen, 64000, byte(0x77));
    pcx_file f;
    f.data = long_run;
    put("pcx/short.pcx", f.contents());
    loadpcx("..\\pcx\\short.pcx");
    EXPECT_TRUE(std::all_of(vscreen, vscreen + 64000, [](byte b) { return b == 9; }));
}

// A file too short for its header and palette ends the program with a
// message naming it, from 0 bytes up.
TEST_F(Pcx, FilesTooShortForHeaderAndPaletteEndTheProgram) {
    pcx_file f;
    bytes header_only = f.contents();
    header_only.resize(500);
    put("pcx/cut.pcx", header_only);
    EXPECT_EQ(failed_load("..\\pcx\\cut.pcx"),
              std::make_pair(1, std::string("Peut pas lire la palette dans ..\\pcx\\cut.pcx")));

    for (std::size_t n : {0, 1, 50, 127}) {
        header_only.resize(n);
        put("pcx/cut.pcx", header_only);
        EXPECT_EQ(failed_load("..\\pcx\\cut.pcx"),
                  std::make_pair(1, std::string("Erreur de lecture du fichier ..\\pcx\\cut.pcx bye,bye !! ")))
            << n << " bytes";
    }
}

TEST_F(Pcx, FadeInShowsThePictureAndRaisesItsPaletteStepByStep) {
    pcx_file f;
    f.data = picture_data({0x03}, 1);
    f.pal[9] = 160;   // entry 3 red: 40 on the card
    f.pal[10] = 252;  // entry 3 green: 63
    put("pcx/fade.pcx", f.contents());
    DacAtRetrace dac;
    fade_in("..\\pcx\\fade.pcx", 16000);
    ASSERT_EQ(dac.frames.size(), 63u);
    EXPECT_EQ(dac.frames[0], (std::array<byte, 768>{}));  // black while the page is shown
    EXPECT_EQ(dac.frames[1][9], 1);
    EXPECT_EQ(dac.frames[40][9], 40);
    EXPECT_EQ(dac.frames[41][9], 40);
    EXPECT_EQ(dac.frames[62][10], 62);
    byte card[768];
    getpal(card);
    EXPECT_EQ(card[9], 40);
    EXPECT_EQ(card[10], 63);
    EXPECT_EQ(pixel(16000, 0, 0), 3);
    EXPECT_EQ(pixel(16000, 1, 0), 9);
    outp(0x3D4, 0x0C);
    EXPECT_EQ(inp(0x3D5), 16000 >> 8);
}

TEST_F(Pcx, LoadcurCutsCursorsAlongTheTopEdgeAndKeepsTheOthers) {
    pcx_file f;
    f.data = picture_data({0xC1, 0x11, 0xDF, 0x00, 0xC1, 0x22}, 33);  // pixels 0 and 32, then 9s
    put("pcx/mouse01.pcx", f.contents());
    changecur(1, -17, -11);
    loadcur("..\\pcx\\mouse01.pcx", 2);
    EXPECT_EQ(mscur.typcur, 0);
    EXPECT_EQ(mscur.decx, 0);
    EXPECT_EQ(mscur.decy, 0);
    EXPECT_EQ(mouscur[0].dtx, 32);
    EXPECT_EQ(mouscur[0].dty, 32);
    EXPECT_EQ(mouscur[0].adr[0], 0x11);
    EXPECT_EQ(mouscur[0].adr[1], 0x00);  // column 4
    EXPECT_EQ(mouscur[1].adr[0], 0x22);
    EXPECT_EQ(mouscur[1].adr[1], 0x09);  // column 4 of cursor 1 is pixel 36

    // A one-cursor set replaces cursor 0 only.
    f.data = picture_data({0x33}, 1);
    put("pcx/mouse02.pcx", f.contents());
    const byte* second = mouscur[1].adr;
    loadcur("..\\pcx\\mouse02.pcx", 1);
    EXPECT_EQ(mouscur[0].adr[0], 0x33);
    EXPECT_EQ(mouscur[1].adr, second);
    EXPECT_EQ(mouscur[1].adr[0], 0x22);
}
