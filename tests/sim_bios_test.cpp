// The simulated BIOS: video services, the keyboard and the wait.
#include <gtest/gtest.h>

#include "platform/bios_services.h"
#include "platform/sim/pc_test.h"
#include "platform/vga_registers.h"

using namespace sim;

namespace {

class SimBios : public PcTest {
protected:
    // Registers not named by the caller are zero. The structure is passed to the interrupt and
    // comes back as the service left it, flags included.
    Registers Call(uint8_t number, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
    {
        Registers r{};
        r.AX = ax;
        r.BX = bx;
        r.CX = cx;
        r.DX = dx;
        CallInterrupt(number, r);
        return r;
    }
    std::string Row(int row)
    {
        std::string text = pc.TakeSnapshot().RowText(row);
        // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
        // an empty string.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

TEST_F(SimBios, PowerOnIsMode3WithABlankScreenAndTheTextCursor)
{
    Registers mode = Call(VideoInterrupt, VideoGetMode);
    EXPECT_EQ(mode.AX, 0x5003);  // 80 columns, mode 3
    Registers cursor = Call(VideoInterrupt, VideoReadCursor);
    EXPECT_EQ(cursor.CX, 0x0607);
    EXPECT_EQ(cursor.DX, 0x0000);
    Snapshot s = pc.TakeSnapshot();
    for (int cell = 0; cell < 2000; ++cell) {
        ASSERT_EQ(s.Text[cell * 2], ' ');
        ASSERT_EQ(s.Text[cell * 2 + 1], 0x07);
    }
}

TEST_F(SimBios, CursorShapeComesBackAsSetWithTheOffBit)
{
    Call(VideoInterrupt, VideoSetCursorShape, 0, 0x2D0E);
    EXPECT_EQ(Call(VideoInterrupt, VideoReadCursor).CX, 0x2D0E);
    EXPECT_EQ(pc.TakeSnapshot().CursorShape, 0x2D0E);
    // DH is the row and DL the column, both from zero: 1834h is row 24, column 52.
    Call(VideoInterrupt, VideoSetCursorPosition, 0, 0, 0x1834);
    EXPECT_EQ(Call(VideoInterrupt, VideoReadCursor).DX, 0x1834);
}

TEST_F(SimBios, PaletteRegistersAreReadIntoTheCallersBuffer)
{
    pc.attributes.SetRegister(3, 0x21);
    pc.attributes.SetRegister(AttrOverscan, 0x09);
    uint8_t buffer[17] = {};
    // The service writes through ES:DX, so the host buffer needs a segment and offset that the
    // simulated PC can resolve.
    FarAddress at = AddressOf(buffer);
    Registers r{};
    r.AX = VideoReadPaletteRegisters;
    r.ES = at.Segment;
    r.DX = at.Offset;
    CallInterrupt(VideoInterrupt, r);
    // Sixteen palette registers come first and the overscan is the seventeenth byte. Only places 3
    // and 16 differ from the power-on values, which shows that both changes arrive in the right
    // place.
    const uint8_t expected[17] = {0, 1, 2, 0x21, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 9};
    EXPECT_TRUE(std::equal(buffer, buffer + 17, expected));
}

TEST_F(SimBios, TeletypeWrapsAndScrollsTheWholeScreen)
{
    Call(VideoInterrupt, VideoSetCursorPosition, 0, 0, 0x1800);  // bottom row
    pc.WriteByte(TextSegment, 0, 'T');                           // top-left, scrolled away below
    // Offset 3841 is the attribute byte of the first cell in the bottom row, the cell under the
    // cursor.
    pc.WriteByte(TextSegment, 160 * 24 + 1, 0x1F);
    // "hello" fills the bottom row from column 0, the carriage return goes back to column 0, and
    // the line feed has no row below it, so the screen scrolls up by one before "world" is
    // written.
    for (char c : std::string("hello\r\nworld"))
        Call(VideoInterrupt, VideoTeletype | uint8_t(c));
    EXPECT_EQ(Row(24), "hello");
    EXPECT_EQ(Row(25), "world");
    // Column 6 lies just past "world", so no character was written there and its attribute can
    // only come from the scroll.
    EXPECT_EQ(pc.TakeSnapshot().Attribute(6, 25), 0x1F) << "new line in the attribute under the cursor";
    EXPECT_EQ(Call(VideoInterrupt, VideoReadCursor).DX, 0x1805);
    EXPECT_NE(pc.TakeSnapshot().Character(1, 1), 'T');
}

TEST_F(SimBios, UnknownServiceFailsLoudly)
{
    EXPECT_THROW(Call(VideoInterrupt, VideoFontInformation), SimulationError);
    EXPECT_THROW(Call(VideoInterrupt, VideoSetMode | 0x13), SimulationError) << "graphics mode";
    EXPECT_THROW(Call(0x1A, 0x0000), SimulationError);
}

TEST_F(SimBios, KeysComeWithTheirScanCodes)
{
    pc.keyboard.Type("aZ\r");
    pc.keyboard.Press(Keys::Up);
    pc.keyboard.Press(Keys::Ctrl('s'));
    std::vector<uint16_t> keys;
    for (int i = 0; i < 5; ++i)
        keys.push_back(Call(KeyboardInterrupt, KeyboardRead).AX);
    // Each word has the scan code in the high byte and the ASCII code in the low one: 1E61h is
    // 'a'. The Up key has no ASCII code, so its low byte is zero, and Ctrl-S gives 13h.
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x1E61, 0x2C5A, 0x1C0D, 0x4800, 0x1F13}));
}

TEST_F(SimBios, PollSeesAKeyWithoutTakingIt)
{
    pc.keyboard.Type("q");
    Registers poll = Call(KeyboardInterrupt, KeyboardPeek);
    // A clear zero flag means that a key is waiting.
    EXPECT_FALSE(poll.Flags & ZeroFlag);
    EXPECT_EQ(poll.AX, 0x1071);
    EXPECT_EQ(Call(KeyboardInterrupt, KeyboardRead).AX, 0x1071);
    EXPECT_TRUE(Call(KeyboardInterrupt, KeyboardPeek).Flags & ZeroFlag);
}

TEST_F(SimBios, WaitingOnAnEmptyKeyboardEndsTheRun)
{
    // Nothing can ever press a key here, so the read could not return; the run ends with an
    // outcome in place of hanging the test.
    RunOutcome outcome = Run([] {
        Registers r{};
        r.AX = KeyboardRead;
        CallInterrupt(KeyboardInterrupt, r);
    });
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::WaitingForKey) << Describe(outcome);
}

TEST_F(SimBios, PollingAnEmptyKeyboardEndsTheRunAfterTheIdleRounds)
{
    pc.keyboard.SetIdlePollLimit(5);
    // Static, so that the lambda can count in it without a capture.
    static int polls;
    polls = 0;
    RunOutcome outcome = Run([] {
        Registers r{};
        do {
            r.AX = KeyboardPeek;
            ++polls;
            CallInterrupt(KeyboardInterrupt, r);
        } while (r.Flags & ZeroFlag);
    });
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::WaitingForKey) << Describe(outcome);
    // Five idle polls return. The sixth is counted before its call, and that call ends the run.
    EXPECT_EQ(polls, 6);
}

TEST_F(SimBios, TimedKeyArrivesWhenTheClockGetsThere)
{
    pc.keyboard.PressAt(50 * Millisecond, Keys::Escape);
    EXPECT_TRUE(Call(KeyboardInterrupt, KeyboardPeek).Flags & ZeroFlag);
    // The wait takes microseconds in CX:DX. At 40 ms the key due at 50 ms is still absent; the
    // next 10 000 us reach its time.
    Call(SystemInterrupt, SystemWait, 0, 0, 40000);  // 40 ms
    EXPECT_TRUE(Call(KeyboardInterrupt, KeyboardPeek).Flags & ZeroFlag);
    Call(SystemInterrupt, SystemWait, 0, 0, 10000);
    EXPECT_FALSE(Call(KeyboardInterrupt, KeyboardPeek).Flags & ZeroFlag);
    // A program that only waits for the key gets it when its time comes.
    pc.keyboard.PressAt(2 * Second, Keys::Enter);
    // This read takes the Escape that the peeks left in the buffer. The next one finds it empty
    // and has to wait until Enter is due.
    Call(KeyboardInterrupt, KeyboardRead);
    EXPECT_EQ(Call(KeyboardInterrupt, KeyboardRead).AX, Keys::Enter.Word());
    EXPECT_GE(pc.clock.Now(), 2 * Second);
}

TEST_F(SimBios, CtrlBreakRaisesTheWatchedFlagAndLeavesAZeroKey)
{
    StartBreakWatch();
    pc.keyboard.PressCtrlBreak();
    // Pressing alone does not raise the flag; it is seen only after the keyboard call below.
    EXPECT_FALSE(BreakRequested());
    EXPECT_EQ(Call(KeyboardInterrupt, KeyboardRead).AX, 0x0000);
    EXPECT_TRUE(BreakRequested());
    // This bit in the BIOS data area is separate from the watched flag, and reading the key does
    // not clear it.
    EXPECT_EQ(PeekByte(BiosDataSegment, BdaBreakFlag) & BreakPressedBit, BreakPressedBit) << "the BIOS's note";
    ClearBreakRequest();
    StopBreakWatch();
    pc.keyboard.PressCtrlBreak();
    Call(KeyboardInterrupt, KeyboardRead);
    EXPECT_FALSE(BreakRequested()) << "without the watch the BIOS's own handler does nothing";

    // A timed Ctrl-Break strikes in the middle of a wait, like the keyboard
    // interrupt.
    StartBreakWatch();
    // The press falls halfway through the 20 ms wait, and no keyboard service is called, so the
    // flag must be raised from within the wait.
    pc.keyboard.PressAt(pc.clock.Now() + 10 * Millisecond, Keys::CtrlBreak);
    Call(SystemInterrupt, SystemWait, 0, 0, 20000);
    EXPECT_TRUE(BreakRequested());
}

TEST_F(SimBios, WaitAdvancesTheClockAndTheTickCount)
{
    uint64_t start = pc.clock.Now();
    // CX:DX is 000F4240h, which is 1 000 000.
    Registers r = Call(SystemInterrupt, SystemWait, 0, 0x000F, 0x4240);  // 1 000 000 us
    EXPECT_FALSE(r.Flags & CarryFlag);
    EXPECT_GE(pc.clock.Now() - start, Second);
    // The call may cost some time of its own, but less than a millisecond.
    EXPECT_LT(pc.clock.Now() - start, Second + Millisecond);
    // The timer ticks about 18.2 times a second, so one second gives 18 whole ticks.
    EXPECT_EQ(PeekWord(BiosDataSegment, BdaTickCount), 18);
}

TEST_F(SimBios, RunawayRunEndsAtTheTimeLimit)
{
    // Each port read moves the virtual clock on, so even a loop without an end reaches the limit
    // and stops with an error.
    pc.clock.SetLimit(Second);
    RunOutcome outcome = Run([] {
        for (;;)
            InPort8(InputStatus1Port);
    });
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::Error);
    EXPECT_NE(outcome.message.find("virtual time"), std::string::npos) << outcome.message;
}

}  // namespace
