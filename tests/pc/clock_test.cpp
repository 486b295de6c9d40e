#include "pc/internal/clock.h"
#include "machine_fixture.h"
#include "pc/dos.h"

namespace {

using Clock = Machine;

// 449 lines of 800 dots at 25.175 MHz: 70.086 Hz
constexpr double frame_ns = 449 * 800 / 25.175e6 * 1e9;

TEST_F(Clock, RetraceWaitsFollowTheSeventyHertzFrame) {
    wait_retrace();
    EXPECT_EQ(pc::frame_count(), 1u);
    std::uint64_t t0 = pc::now_ns();
    for (int i = 0; i < 70; ++i) wait_retrace();
    EXPECT_EQ(pc::frame_count(), 71u);
    EXPECT_NEAR(double(pc::now_ns() - t0), 70 * frame_ns, 1000.0);
}

TEST_F(Clock, InputStatusShowsRetraceAndBlanking) {
    byte status;
    while (!((status = inp(0x3DA)) & 0x08)) {}
    EXPECT_EQ(status & 0x01, 0x01) << "retrace is also blanking";
    // poll until the display of lines begins: bit 0 falls, bit 3 is long gone
    while ((status = inp(0x3DA)) & 0x01) {}
    EXPECT_EQ(status & 0x08, 0);
    std::uint64_t first_line = pc::now_ns();
    while (!(inp(0x3DA) & 0x01)) {}
    while (inp(0x3DA) & 0x01) {}
    EXPECT_NEAR(double(pc::now_ns() - first_line), 31777.6, 2.0) << "one scan line";
}

// Busy polling from one retrace to the next sees every edge of the beam,
// each read the next one at its dot: the retrace over, each of the 400
// displayed lines beginning and ending, the next retrace.
TEST_F(Clock, BusyPollsSeeEveryEdgeOfTheFrame) {
    constexpr std::uint64_t line = 800;
    wait_retrace();
    const std::uint64_t frame = pc::clock_dots();
    std::vector<std::pair<std::uint64_t, byte>> expected = {{frame + 2 * line, 0x01}};
    for (std::uint64_t l = 37; l < 437; ++l) {
        expected.push_back({frame + l * line, 0x00});
        expected.push_back({frame + l * line + 640, 0x01});
    }
    expected.push_back({frame + 449 * line, 0x09});
    std::vector<std::pair<std::uint64_t, byte>> seen;
    byte status;
    do {
        status = inp(0x3DA);
        seen.push_back({pc::clock_dots(), status});
    } while (!(status & 0x08) && seen.size() < 2 * expected.size());
    EXPECT_EQ(seen, expected);
}

// A poll after time went by reads the beam where it is; a busy poll from
// there goes on to the next edge.
TEST_F(Clock, BusyPollsFromAnyDotGoOnToTheNextEdge) {
    constexpr std::uint64_t line = 800, frame = 449 * line;
    struct Case {
        std::uint64_t at;  // dots into the frame
        byte status;
        std::uint64_t next_edge;
        byte next_status;
    };
    const Case cases[] = {
        {0, 0x09, 2 * line, 0x01},
        {2 * line - 1, 0x09, 2 * line, 0x01},
        {2 * line, 0x01, 37 * line, 0x00},
        {37 * line - 1, 0x01, 37 * line, 0x00},
        {37 * line + 639, 0x00, 37 * line + 640, 0x01},
        {37 * line + 640, 0x01, 38 * line, 0x00},
        {200 * line + 5, 0x00, 200 * line + 640, 0x01},
        {436 * line + 640, 0x01, frame, 0x09},
        {frame - 1, 0x01, frame, 0x09},
    };
    for (const Case& c : cases) {
        const std::uint64_t start = (pc::frame_count() + 2) * frame;
        pc::wait_until(start + c.at);
        EXPECT_EQ(inp(0x3DA), c.status) << c.at;
        EXPECT_EQ(inp(0x3DA), c.next_status) << c.at;
        EXPECT_EQ(pc::clock_dots() - start, c.next_edge) << c.at;
    }
}

// A busy wait in one call ends where the loop of reads it stands for ends,
// on the same status and dot, and the reads after it go on from there.
TEST_F(Clock, BusyWaitInOneCallEndsWhereTheLoopOfReadsEnds) {
    constexpr std::uint64_t line = 800, frame = 449 * line;
    struct Wait {
        byte mask, equal;
    };
    const Wait waits[] = {{0x08, 0x08}, {0x08, 0x00}, {0x01, 0x01}, {0x01, 0x00}, {0x09, 0x01}, {0x09, 0x00}};
    const std::uint64_t starts[] = {0, 2 * line - 1, 2 * line, 37 * line + 639, 200 * line + 5, frame - 1};
    struct End {
        byte status;
        std::uint64_t at;  // dots into the starting frame
        byte next_status;
        std::uint64_t next_at;
        bool operator==(const End&) const = default;
    };
    auto wait_from = [&](std::uint64_t at, Wait w, bool one_call) {
        const std::uint64_t start = (pc::frame_count() + 2) * frame;
        pc::wait_until(start + at);
        inp(0x3DA);  // the poll starts where time went by: the next read is a busy one
        byte status;
        if (one_call) {
            status = inp_while(0x3DA, w.mask, w.equal);
        } else {
            do status = inp(0x3DA);
            while ((status & w.mask) == w.equal);
        }
        End e{status, pc::clock_dots() - start, 0, 0};
        e.next_status = inp(0x3DA);
        e.next_at = pc::clock_dots() - start;
        return e;
    };
    for (const Wait& w : waits)
        for (std::uint64_t at : starts) {
            const End loop = wait_from(at, w, false);
            EXPECT_EQ(wait_from(at, w, true), loop) << int(w.mask) << "/" << int(w.equal) << " from " << at;
        }
}

TEST_F(Clock, DelayClockAndTimeShareTheVirtualClock) {
    EXPECT_EQ(dos::clock(), 0);
    long t0 = dos::time(nullptr);
    dos::delay(1000);
    EXPECT_EQ(pc::now_ns(), 1000000000u);
    EXPECT_EQ(dos::clock(), 18);
    EXPECT_EQ(dos::time(nullptr), t0 + 1);
    dos::delay(9000);
    EXPECT_EQ(dos::clock(), 182);
    long stored = 0;
    EXPECT_EQ(dos::time(&stored), t0 + 10);
    EXPECT_EQ(stored, t0 + 10);
    EXPECT_EQ(pc::frame_count(), 700u) << "10 s of frames at 70.086 Hz";
}

TEST_F(Clock, CalendarStartsWhereItIsSet) {
    pc::set_calendar_start(1000);
    dos::delay(2500);
    EXPECT_EQ(dos::time(nullptr), 1002);
}

TEST_F(Clock, WorkWithoutWaitingTakesNoTime) {
    for (int i = 0; i < 1000; ++i) vmem_write(word(i), 1);
    inp(0x3DA);
    EXPECT_EQ(pc::now_ns(), 0u);
    EXPECT_EQ(dos::clock(), 0);
}

}  // namespace
