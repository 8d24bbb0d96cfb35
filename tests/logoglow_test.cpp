// The palette show on the simulated PC: what reaches the DAC frame by frame,
// the colours left behind, the closing screen and the frame timing.
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bios_services.h"
#include "logoglow/logoglow.h"
#include "tests/other_adapters.h"
#include "platform/sim/pc_test.h"
#include "platform/vga_registers.h"

using namespace sim;

namespace {

// One entry written through the DAC ports: index, then red, green, blue.
struct DacWrite {
    uint8_t Index;
    std::array<uint8_t, 3> Colour;
};

std::vector<DacWrite> DacWrites(const Trace& trace)
{
    std::vector<DacWrite> writes;
    int component = 3;
    for (const PortAccess& access : trace.ports) {
        if (access.direction != Direction::Out) continue;
        for (uint32_t i = 0; i < access.repeat; ++i) {
            if (access.port == DacWriteIndexPort) {
                writes.push_back({uint8_t(access.value), {}});
                component = 0;
            } else if (access.port == DacDataPort && component < 3) {
                writes.back().Colour[component++] = uint8_t(access.value);
            }
        }
    }
    return writes;
}

// The show writes 16 start colours, 15 entries a frame, then 16 saved colours.
constexpr size_t StartWrites = 16;
constexpr size_t FrameWrites = 15;
constexpr size_t RestoreWrites = 16;

size_t FramesRun(const std::vector<DacWrite>& writes)
{
    return (writes.size() - StartWrites - RestoreWrites) / FrameWrites;
}

// Frame 0 is the start colours; frame n >= 1 the n-th update.
const DacWrite& WriteOf(const std::vector<DacWrite>& writes, size_t frame, int attribute)
{
    return frame == 0 ? writes[attribute] : writes[StartWrites + (frame - 1) * FrameWrites + attribute - 1];
}

constexpr Key AnyKey{'x', 0x2D};

class LogoGlow : public PcTest {
protected:
    // The user presses a key after the given number of frames.
    RunOutcome RunFrames(int frames)
    {
        pc.keyboard.SetSource([this, frames](Keyboard& keyboard) {
            if (++polls_ == frames) keyboard.Press(AnyKey);
        });
        return RunProgram(pc, LogoGlowMain);
    }

    std::array<uint8_t, 17> Registers() const { return pc.attributes.PaletteRegisters(); }

private:
    int polls_ = 0;
};

// Start level and the first frame that writes 63, by attribute; the levels
// run as a triangle wave, 0..63 over 126 frames for the greys and 29..63 over
// 68 frames for the reds and greens.
struct Phase {
    int Attribute;
    int Start;
    int FirstPeak;
};

const Phase Phases[] = {
    {1, 7, 56},
    {2, 15, 48},
    {3, 22, 41},
    {4, 29, 34},
    {5, 36, 27},
    {6, 45, 18},
    {7, 63, 126},
    {8, 15, 48},
    {9, 30, 33},
    {10, 45, 18},
    {11, 60, 3},
    {12, 15, 48},
    {13, 30, 33},
    {14, 45, 18},
    {15, 60, 3},
};

int ExpectedLevel(const Phase& phase, int frame)
{
    const bool grey = phase.Attribute <= 7;
    const int period = grey ? 126 : 68;
    const int bottom = grey ? 0 : 29;
    // Attributes 8 and 12 start below the range and climb into it first.
    if (!grey && phase.Start < bottom && frame < phase.FirstPeak) return phase.Start + frame;
    const int d = ((frame - phase.FirstPeak) % period + period) % period;
    return 63 - std::min(d, period - d);
}

// Without a VGA there is no DAC behind the colours: one line, exit code 1,
// and the screen as it was.
TEST_F(LogoGlow, RefusesAPcWithoutAColourVga)
{
    pc.dos.RedirectStandardOutput();
    pc.keyboard.Press(AnyKey);
    for (const auto& adapter : AdaptersThatAreNoColourVga()) {
        SCOPED_TRACE(adapter.What);
        adapter.Install(pc);
        Snapshot before = pc.TakeSnapshot();
        size_t from = pc.dos.StandardOutput().size();
        pc.trace.Clear();
        RunOutcome outcome = RunProgram(pc, LogoGlowMain);
        EXPECT_TRUE(outcome.ExitedWith(1)) << Describe(outcome);
        EXPECT_EQ(pc.dos.StandardOutput().substr(from), "LOGOGLOW needs a VGA with a colour display.\r\n");
        EXPECT_TRUE(pc.TakeSnapshot() == before) << "the screen or the adapter changed";
        EXPECT_TRUE(pc.trace.ports.empty()) << "the adapter's ports were used";
        EXPECT_EQ(pc.keyboard.Queued() + pc.keyboard.Buffered(), 1u) << "the key was read";
        pc.SetVector(VideoInterrupt, BiosVideoEntry);
    }
}

TEST_F(LogoGlow, LevelsFollowEachAttributesWaveFrameByFrame)
{
    constexpr int Frames = 300;
    ASSERT_TRUE(RunFrames(Frames).ExitedWith(0));
    const auto writes = DacWrites(pc.trace);
    ASSERT_EQ(FramesRun(writes), size_t(Frames));

    const auto registers = Registers();
    for (const Phase& phase : Phases) {
        const int k = phase.Attribute;
        for (int frame = 0; frame <= Frames; ++frame) {
            const DacWrite& write = WriteOf(writes, frame, k);
            const uint8_t level = uint8_t(ExpectedLevel(phase, frame));
            const std::array<uint8_t, 3> colour = k <= 7    ? std::array<uint8_t, 3>{level, level, level}
                                                  : k <= 11 ? std::array<uint8_t, 3>{level, 0, 0}
                                                            : std::array<uint8_t, 3>{0, level, 0};
            ASSERT_EQ(write.Index, registers[k]) << "attribute " << k << " frame " << frame;
            ASSERT_EQ(write.Colour, colour) << "attribute " << k << " frame " << frame;
        }
    }
}

TEST_F(LogoGlow, KeyAlreadyWaitingEndsTheShowAfterOneFrameAndIsTheKeyRead)
{
    pc.keyboard.PressAt(0, Keys::F1);
    ASSERT_TRUE(RunProgram(pc, LogoGlowMain).ExitedWith(0));

    EXPECT_EQ(FramesRun(DacWrites(pc.trace)), 1u);
    int waits = 0, reads = 0;
    for (const InterruptCall& call : pc.trace.interrupts) {
        const uint16_t function = call.before.AX & FunctionBits;
        if (call.number == SystemInterrupt && function == SystemWait) {
            ++waits;
            EXPECT_EQ(uint32_t(call.before.CX) << 16 | call.before.DX, 50000u);
        }
        if (call.number == KeyboardInterrupt && (function == KeyboardRead || function == KeyboardReadExtended)) {
            ++reads;
            EXPECT_EQ(call.after.AX, Keys::F1.Word());
        }
    }
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(reads, 1);  // the scan code of the extended key is left unread
}

TEST_F(LogoGlow, ColoursFoundAtStartComeBackAndTheBackgroundIsBlackMeanwhile)
{
    // Registers that name entries other than the attributes' own numbers,
    // with attributes 5 and 9 sharing one, and colours unlike the defaults.
    for (int k = 0; k < 16; ++k) pc.attributes.SetRegister(uint8_t(k), uint8_t(100 + 3 * k));
    pc.attributes.SetRegister(9, 100 + 3 * 5);
    for (int i = 0; i < 256; ++i)
        pc.dac.Set(uint8_t(i), {uint8_t(i % 64), uint8_t((i * 7) % 64), uint8_t((i * 13 + 5) % 64)});
    const auto before = pc.dac.Palette();
    const auto registers = Registers();

    ASSERT_TRUE(RunFrames(40).ExitedWith(0));
    EXPECT_EQ(pc.dac.Palette(), before);

    const auto writes = DacWrites(pc.trace);
    ASSERT_EQ(FramesRun(writes), 40u);
    EXPECT_EQ(writes[0].Index, registers[0]);
    EXPECT_EQ(writes[0].Colour, (std::array<uint8_t, 3>{0, 0, 0}));
    for (size_t i = StartWrites; i < writes.size() - RestoreWrites; ++i)
        EXPECT_NE(writes[i].Index, registers[0]) << "write " << i;
}

TEST_F(LogoGlow, SharedEntryIsSteppedOncePerAttributeFromWhatTheLastStepLeft)
{
    pc.attributes.SetRegister(9, pc.attributes.Register(5));
    ASSERT_TRUE(RunFrames(10).ExitedWith(0));
    const auto writes = DacWrites(pc.trace);

    // The start colours leave the entry in attribute 9's red 30; then grey 5
    // and red 9 each add one to what the other left.
    EXPECT_EQ(WriteOf(writes, 0, 9).Colour, (std::array<uint8_t, 3>{30, 0, 0}));
    for (int frame = 1; frame <= 10; ++frame) {
        const uint8_t grey = uint8_t(30 + 2 * frame - 1), red = uint8_t(30 + 2 * frame);
        EXPECT_EQ(WriteOf(writes, frame, 5).Colour, (std::array<uint8_t, 3>{grey, grey, grey})) << frame;
        EXPECT_EQ(WriteOf(writes, frame, 9).Colour, (std::array<uint8_t, 3>{red, 0, 0})) << frame;
    }
}

TEST_F(LogoGlow, LevelReadBackAsZeroWhileFallingSends255)
{
    // Attribute 7 falls from frame 1 on; between frames 1 and 2 something
    // else blacks out its entry.
    const uint8_t entry = pc.attributes.Register(7);
    int polls = 0;
    pc.keyboard.SetSource([&](Keyboard& keyboard) {
        if (++polls == 1) pc.dac.Set(entry, {0, 0, 0});
        if (polls == 3) keyboard.Press(AnyKey);
    });
    ASSERT_TRUE(RunProgram(pc, LogoGlowMain).ExitedWith(0));
    const auto writes = DacWrites(pc.trace);

    EXPECT_EQ(WriteOf(writes, 1, 7).Colour, (std::array<uint8_t, 3>{62, 62, 62}));
    EXPECT_EQ(WriteOf(writes, 2, 7).Colour, (std::array<uint8_t, 3>{255, 255, 255}));
    // The DAC kept the low six bits, 63, and the fall goes on from there.
    EXPECT_EQ(WriteOf(writes, 3, 7).Colour, (std::array<uint8_t, 3>{62, 62, 62}));
}

TEST_F(LogoGlow, ClosingLineStandsAloneOnTheTopRowInLightGrey)
{
    // The console takes its colours from the cell under the cursor: yellow on
    // blue, so the line must keep the blue and turn the yellow to light grey.
    pc.WriteByte(TextSegment, 1, 0x1E);
    ASSERT_TRUE(RunFrames(5).ExitedWith(0));
    const Snapshot screen = pc.TakeSnapshot();
    const std::string line = "Yep yep yep yep yep yep yep yep.";

    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const bool inLine = row == 1 && column <= int(line.size());
            ASSERT_EQ(screen.Character(column, row), inLine ? uint8_t(line[column - 1]) : ' ')
                << column << "," << row;
            ASSERT_EQ(screen.Attribute(column, row), inLine ? 0x17 : 0x1E) << column << "," << row;
        }
    }
    EXPECT_EQ(screen.CursorPosition, 0x0100);  // row 2, column 1
}

// Whenever the break comes, DOS gets its colours back for "^C" and the prompt;
// the logo stays and the closing line is not written. At 3.2 s the grey of
// attribute 7 is in its trough, black behind DOS's own text colour.
TEST_F(LogoGlow, CtrlBreakPutsBackTheColoursAndLeavesTheLogo)
{
    for (uint64_t at : {20u, 1000u, 3200u}) {
        SCOPED_TRACE(at);
        Pc fresh;
        fresh.dac.Set(7, {40, 41, 42});  // colours of the user's own, which must come back
        const auto before = fresh.dac.Palette();
        fresh.keyboard.PressAt(at * Millisecond, Keys::CtrlBreak);
        EXPECT_TRUE(RunProgram(fresh, LogoGlowMain).ExitedWith(255));

        EXPECT_EQ(fresh.dac.Palette(), before);
        const Snapshot screen = fresh.TakeSnapshot();
        EXPECT_EQ(screen.Character(1, 1), '^');
        EXPECT_EQ(screen.Character(2, 1), 'C');
        EXPECT_EQ(screen.Character(3, 1), 219) << "the logo's first row goes on";
        EXPECT_EQ(screen.RowText(10, 6, 7), "\xDB\xDB") << "the lettering stays";
    }
    MakeCurrent(&pc);
}

TEST_F(LogoGlow, FrameLastsTheWaitPlusTheDacAccesses)
{
    ASSERT_TRUE(RunFrames(3).ExitedWith(0));

    // A frame begins with the read of attribute 1's entry; the first 16
    // reads save the colours found at start.
    std::vector<uint64_t> frameStarts;
    int readIndexWrites = 0;
    for (const PortAccess& access : pc.trace.ports)
        if (access.direction == Direction::Out && access.port == DacReadIndexPort &&
            readIndexWrites++ >= 16 && (readIndexWrites - 17) % 15 == 0)
            frameStarts.push_back(access.time);
    ASSERT_EQ(frameStarts.size(), 3u);

    const uint64_t start = frameStarts[1], end = frameStarts[2];
    int ports = 0, calls = 0;
    for (const PortAccess& access : pc.trace.ports)
        if (access.time >= start && access.time < end) {
            EXPECT_TRUE(access.port == DacReadIndexPort || access.port == DacWriteIndexPort ||
                        access.port == DacDataPort);
            ports += int(access.repeat);
        }
    for (const InterruptCall& call : pc.trace.interrupts)
        if (call.time >= start && call.time < end) ++calls;
    EXPECT_EQ(ports, 15 * 8);  // 15 entries read and written, four accesses each
    EXPECT_EQ(end - start, 50 * Millisecond + 15 * 8 * PortAccessCost + calls * InterruptCallCost);
}

}  // namespace
