// Cursor control on the simulated PC: the shape the BIOS keeps after hides
// and shows, and the register block the calls share.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/bios_services.h"
#include "vga/cursor.h"
#include "platform/sim/pc_test.h"

using namespace sim;

namespace {

class Cursor : public PcTest {
protected:
    void SetShape(uint16_t shape)
    {
        Registers r{};
        r.AX = VideoSetCursorShape;
        r.CX = shape;
        pc.CallInterrupt(VideoInterrupt, r);
        pc.trace.Clear();
    }
};

TEST_F(Cursor, ShapeAfterHidesAndShows)
{
    struct Case {
        uint16_t start;
        const char* calls;  // H hide, S show
        uint16_t end;
    };
    const Case cases[] = {
        {0x0D0E, "H", 0x2D0E},    // off, start and end lines kept
        {0x0D0E, "HS", 0x0D0E},   // back to the shape found
        {0x0607, "HHS", 0x0607},  // the flag is set, not counted
        {0x0D0E, "S", 0x0D0E},    // a visible cursor stays as it is
        {0x2D0E, "HS", 0x0D0E},   // off at start, on at exit
        {0x0000, "HS", 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + c.calls);
        ClearProgramState();
        SetShape(c.start);
        for (const char* call = c.calls; *call; ++call)
            (*call == 'H' ? HideCursor : ShowCursor)();
        EXPECT_EQ(pc.bios.CursorShape(), c.end);
    }
}

// After a mode set the BIOS keeps 0607h, the controller shows lines 0Dh and
// 0Eh, and the BIOS's cursor emulation would make 0Eh/0Fh of 0607h: the show
// puts back the lines that the hide found. A cursor that the BIOS had off
// comes on with the lines that the BIOS makes of its shape.
TEST_F(Cursor, LinesInTheControllerComeBackAsTheyWere)
{
    struct Case {
        const char* what;
        std::optional<uint16_t> start;  // a shape set through function 01h, or the mode set's
        const char* calls;
        uint16_t shape, lines;  // afterwards: function 03h's, the controller's
    };
    const Case cases[] = {
        {"after the mode set", std::nullopt, "HS", 0x0607, 0x0D0E},
        {"hidden", std::nullopt, "H", 0x2607, 0x2607},
        {"hidden twice", std::nullopt, "HHS", 0x0607, 0x0D0E},
        {"a shape of the 16-line cell", 0x0C0F, "HS", 0x0C0F, 0x0C0F},
        {"off at start", 0x2607, "HS", 0x0607, 0x0E0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearProgramState();
        Registers mode{};
        mode.AX = VideoSetMode | VideoModeColourText80;
        pc.CallInterrupt(VideoInterrupt, mode);
        if (c.start)
            SetShape(*c.start);
        for (const char* call = c.calls; *call; ++call)
            (*call == 'H' ? HideCursor : ShowCursor)();
        EXPECT_EQ(pc.bios.CursorShape(), c.shape);
        EXPECT_EQ(pc.crtc.CursorLines(), c.lines);
    }
}

TEST_F(Cursor, CallsShareOneBlockAndSetOnlyAxAndCx)
{
    Registers position{};
    position.AX = VideoSetCursorPosition;  // row 5, column 10, so DX comes back non-zero
    position.DX = 0x050A;
    pc.CallInterrupt(VideoInterrupt, position);
    SetShape(0x0D0E);
    HideCursor();
    ShowCursor();
    const auto& calls = pc.trace.interrupts;
    ASSERT_EQ(calls.size(), 4u);
    const uint16_t functions[] = {VideoReadCursor, VideoSetCursorShape, VideoReadCursor, VideoSetCursorShape};
    Registers carried{};  // the block is zero at start
    for (size_t n = 0; n < calls.size(); ++n) {
        SCOPED_TRACE(n);
        const Registers& b = calls[n].before;
        EXPECT_EQ(calls[n].number, VideoInterrupt);
        EXPECT_EQ(b.AX, functions[n]);
        EXPECT_EQ(b.BX >> 8, 0) << "page 0";
        EXPECT_EQ(b.BX, carried.BX);
        EXPECT_EQ(b.DX, carried.DX);
        EXPECT_EQ(b.BP, carried.BP);
        EXPECT_EQ(b.SI, carried.SI);
        EXPECT_EQ(b.DI, carried.DI);
        EXPECT_EQ(b.DS, carried.DS);
        EXPECT_EQ(b.ES, carried.ES);
        EXPECT_EQ(b.Flags, carried.Flags);
        if (n == 1) {
            EXPECT_EQ(b.CX, carried.CX | CursorOffBit) << "hide: the shape read, flag set";
        }
        if (n == 3) {
            EXPECT_EQ(b.CX, carried.CX & ~CursorOffBit) << "show: the shape read, flag cleared";
        }
        carried = calls[n].after;
    }
}

}  // namespace
