// The simulated adapter: where processor bytes land in the planes, the DAC,
// the register files and the retrace.
#include <gtest/gtest.h>

#include "platform/sim/input_status.h"
#include "platform/sim/pc_test.h"
#include "platform/vga_indexed.h"
#include "platform/vga_registers.h"

using namespace sim;

namespace {

class SimVga : public PcTest {
protected:
    // The state in which the character generator is read and written.
    void EnterPlane2Access()
    {
        // Writes reach only plane 2, so the text in planes 0 and 1 is left alone.
        WriteIndexed(SequencerIndexPort, SeqMapMask, MapMaskPlane2);
        // With odd/even off, neighbouring addresses are neighbouring bytes of one plane and are
        // not split between two.
        WriteIndexed(SequencerIndexPort, SeqMemoryMode, MemoryModeAlphanumeric | MemoryModeExtendedMemory | MemoryModeOddEvenOff);
        WriteIndexed(GraphicsIndexPort, GfxReadMapSelect, ReadMapPlane2);
        WriteIndexed(GraphicsIndexPort, GfxGraphicsMode, 0x00);
        WriteIndexed(GraphicsIndexPort, GfxMiscellaneous, MiscMemoryMapA0000);
    }
    // Returns a reference, so tests can change a plane directly; where they need its earlier
    // content they copy it with auto.
    VideoMemory::Plane& Plane(int p) { return pc.video.PlaneAt(p); }
};

TEST_F(SimVga, TextWritesGoToPlanes0And1Interleaved)
{
    auto font = Plane(2);
    pc.WriteByte(TextSegment, 0, 'A');
    pc.WriteByte(TextSegment, 1, 0x1E);
    pc.WriteByte(TextSegment, 160 * 24 + 158, 'Z');  // bottom-right cell
    EXPECT_EQ(Plane(0)[0], 'A');
    EXPECT_EQ(Plane(1)[0], 0x1E);
    EXPECT_EQ(Plane(0)[1], 0);
    EXPECT_EQ(Plane(1)[1], 0);
    // An even address goes to plane 0 at the same offset, 160 * 24 + 158 = 3998, and an odd one to
    // plane 1 at the even offset below it. Odd offsets in both planes stay unused.
    EXPECT_EQ(Plane(0)[3998], 'Z');
    EXPECT_EQ(Plane(2), font) << "map mask 03h keeps text writes out of the font";
    Snapshot s = pc.TakeSnapshot();
    EXPECT_EQ(s.Character(1, 1), 'A');
    EXPECT_EQ(s.Attribute(1, 1), 0x1E);
    EXPECT_EQ(s.Character(80, 25), 'Z');
    EXPECT_EQ(pc.ReadByte(TextSegment, 0), 'A');
    EXPECT_EQ(pc.ReadByte(TextSegment, 1), 0x1E);
}

TEST_F(SimVga, A000IsNotMappedInTheTextState)
{
    auto planes = std::array{Plane(0), Plane(1), Plane(2), Plane(3)};
    pc.WriteByte(GraphicsWindowSegment, 65 * 32, 0x55);
    EXPECT_EQ(pc.ReadByte(GraphicsWindowSegment, 65 * 32), 0xFF) << "open bus";
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(Plane(p), planes[p]) << "plane " << p;
    // A write outside the mapped window changes no plane but is counted, so a test can notice it.
    EXPECT_EQ(pc.video.LostWrites(), 1u);
}

TEST_F(SimVga, Plane2IsAddressedByteByByteAtA000InTheAccessState)
{
    auto text0 = Plane(0), text1 = Plane(1);
    EnterPlane2Access();
    // Glyph 200 starts at 200 * 32 = 6400, and its 16 lines must follow each other without gaps.
    for (int i = 0; i < 16; ++i)
        pc.WriteByte(GraphicsWindowSegment, uint16_t(200 * 32 + i), uint8_t(0xA0 + i));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Plane(2)[200 * 32 + i], 0xA0 + i) << "byte " << i;
        EXPECT_EQ(pc.ReadByte(GraphicsWindowSegment, uint16_t(200 * 32 + i)), 0xA0 + i);
    }
    EXPECT_EQ(Plane(0), text0);
    EXPECT_EQ(Plane(1), text1);
}

TEST_F(SimVga, TextWriteInTheAccessStateLandsInPlane2)
{
    EnterPlane2Access();
    // B8000h is 18000h into the 128 KB window; the plane is 64 KB.
    pc.WriteByte(TextSegment, 0, 'X');
    pc.WriteByte(TextSegment, 1, 0x4F);
    // The plane's offset wraps at 64 KB: 18000h becomes 8000h. The text on the screen stays as it
    // was, because planes 0 and 1 are masked.
    EXPECT_EQ(Plane(2)[0x8000], 'X');
    EXPECT_EQ(Plane(2)[0x8001], 0x4F);
    EXPECT_NE(pc.TakeSnapshot().Character(1, 1), 'X');
}

TEST_F(SimVga, FontWriteWithOddEvenStillOnSplitsAcrossPlanes)
{
    // A program that forgets to switch odd/even off: even bytes to plane 2 at
    // even offsets, odd bytes nowhere (plane 3 is not in the map mask).
    WriteIndexed(SequencerIndexPort, SeqMapMask, MapMaskPlane2);
    WriteIndexed(GraphicsIndexPort, GfxMiscellaneous, MiscChainOddEven | MiscMemoryMapA0000);
    pc.WriteByte(GraphicsWindowSegment, 0x40, 0x11);
    pc.WriteByte(GraphicsWindowSegment, 0x41, 0x22);
    EXPECT_EQ(Plane(2)[0x40], 0x11);
    // Address 41h is odd and would go to plane 3 at offset 40h, which the map mask blocks, so
    // every second line of a glyph would be lost.
    EXPECT_EQ(Plane(2)[0x41], 0x00);
    EXPECT_EQ(Plane(3)[0x40], 0x00);
}

TEST_F(SimVga, ReadsFollowReadMapSelectWhenOddEvenIsOff)
{
    // Put straight into the plane, so that only the read path is tested.
    Plane(3)[0x10] = 0x77;
    WriteIndexed(GraphicsIndexPort, GfxReadMapSelect, 3);
    WriteIndexed(GraphicsIndexPort, GfxGraphicsMode, 0x00);
    WriteIndexed(GraphicsIndexPort, GfxMiscellaneous, MiscMemoryMapA0000Small);
    EXPECT_EQ(pc.ReadByte(GraphicsWindowSegment, 0x10), 0x77);
    EXPECT_EQ(pc.ReadByte(TextSegment, 0), 0xFF) << "B8000h is outside the 64 KB window";
}

TEST_F(SimVga, UnmodelledWritePathFailsLoudly)
{
    // Any write that needs a partial bit mask is refused with an exception, so a program cannot
    // get a wrong picture unnoticed.
    WriteIndexed(GraphicsIndexPort, GfxBitMask, 0x0F);
    EXPECT_THROW(pc.WriteByte(TextSegment, 0, 'A'), SimulationError);
}

TEST_F(SimVga, SixteenBitOutputSetsIndexAndRegister)
{
    // The low byte goes to the index port and the high byte to the data port after it: register
    // 05h gets 02h.
    pc.Out16(GraphicsIndexPort, 0x0205);
    EXPECT_EQ(pc.graphics.Register(GfxGraphicsMode), 0x02);
    EXPECT_EQ(pc.graphics.ReadIndex(), GfxGraphicsMode);
    pc.Out16(SequencerIndexPort, 0x0F02);
    EXPECT_EQ(pc.sequencer.Register(SeqMapMask), 0x0F);
    pc.Out8(SequencerIndexPort, SeqMemoryMode);
    EXPECT_EQ(pc.In8(SequencerDataPort), 0x02);
}

TEST_F(SimVga, UnknownRegisterOrPortFailsLoudly)
{
    // Selecting an unknown index is accepted; it is the access to its data that throws.
    pc.Out8(SequencerIndexPort, 0x07);
    EXPECT_THROW(pc.Out8(SequencerDataPort, 1), SimulationError);
    EXPECT_THROW(pc.In8(0x3D5), SimulationError);
    EXPECT_THROW(pc.Out8(0x60, 0), SimulationError);
}

TEST_F(SimVga, DacIndexAdvancesAfterEveryThirdByteAndKeepsSixBits)
{
    pc.Out8(DacWriteIndexPort, 255);
    // The top two bits of each byte are dropped: 41h becomes 1, C2h becomes 2 and FFh becomes 3Fh.
    // After the third byte the index goes from 255 round to 0.
    for (uint8_t v : {0x41, 0xC2, 0xFF, 1, 2, 3})  // entry 255, then entry 0
        pc.Out8(DacDataPort, v);
    EXPECT_EQ(pc.dac.At(255), (Dac::Entry{0x01, 0x02, 0x3F}));
    EXPECT_EQ(pc.dac.At(0), (Dac::Entry{1, 2, 3}));

    pc.Out8(DacReadIndexPort, 255);
    std::vector<uint8_t> read;
    for (int i = 0; i < 6; ++i)
        read.push_back(pc.In8(DacDataPort));
    EXPECT_EQ(read, (std::vector<uint8_t>{1, 2, 0x3F, 1, 2, 3}));
}

TEST_F(SimVga, DacStringOutputSendsBytesInOrder)
{
    std::array<uint8_t, 768> palette;
    for (int i = 0; i < 768; ++i)
        palette[i] = uint8_t(i * 7 % 64);
    pc.Out8(DacWriteIndexPort, 0);
    pc.OutString8(DacDataPort, palette.data(), 768);
    EXPECT_EQ(pc.dac.Palette(), palette);
    // The string output is traced as single bytes, like separate writes to the port.
    EXPECT_EQ(pc.trace.BytesOut(DacDataPort), std::vector<uint8_t>(palette.begin(), palette.end()));
}

TEST_F(SimVga, PowerOnColoursAreTheTextModeOnes)
{
    auto registers = pc.attributes.PaletteRegisters();
    EXPECT_EQ(registers, (std::array<uint8_t, 17>{0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C,
                                                  0x3D, 0x3E, 0x3F, 0}));
    // The colours behind the 16 attributes.
    EXPECT_EQ(pc.dac.At(0x14), (Dac::Entry{42, 21, 0}));   // brown
    EXPECT_EQ(pc.dac.At(7), (Dac::Entry{42, 42, 42}));     // light grey
    EXPECT_EQ(pc.dac.At(0x39), (Dac::Entry{21, 21, 63}));  // light blue
    EXPECT_EQ(pc.dac.At(0x3F), (Dac::Entry{63, 63, 63}));
    EXPECT_EQ(pc.dac.At(64), (Dac::Entry{0, 0, 0}));
}

TEST_F(SimVga, PowerOnFontIsTheCodePage437One)
{
    const auto& font = Plane(2);
    const uint8_t letterA[16] = {0, 0, 16, 56, 108, 198, 198, 254, 198, 198, 198, 198, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(font[65 * 32 + i], letterA[i]) << "line " << i;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(font[219 * 32 + i], 0xFF) << "full block, line " << i;
        EXPECT_EQ(font[196 * 32 + i], i == 7 ? 0xFF : 0x00) << "horizontal line, line " << i;
    }
    // The plane keeps 32 bytes for each glyph, but the 8x16 font uses only the first 16.
    for (int i = 16; i < 32; ++i)
        EXPECT_EQ(font[65 * 32 + i], 0) << "unused line " << i;
}

TEST_F(SimVga, FontGivenByTheTestReplacesTheDefault)
{
    Font8x16 font{};
    font[66 * 16 + 3] = 0x81;
    Pc other(font);
    EXPECT_EQ(other.video.PlaneAt(2)[66 * 32 + 3], 0x81);
    EXPECT_EQ(other.video.PlaneAt(2)[65 * 32 + 3], 0x00);
}

TEST_F(SimVga, RetraceComesSeventyTimesASecond)
{
    int starts = 0;
    bool before = false;
    while (pc.clock.Now() < Second) {
        bool retrace = pc.In8(InputStatus1Port) & VerticalRetraceBit;
        // Counts only the change from no retrace to retrace, since one retrace lasts over many
        // reads. The reads themselves move the clock, which ends the loop.
        starts += retrace && !before;
        before = retrace;
    }
    EXPECT_EQ(starts, 70);
}

TEST_F(SimVga, InputStatusReadResetsTheAttributeFlipFlop)
{
    pc.Out8(AttributePort, 0x05);  // index of palette register 5, then...
    pc.In8(InputStatus1Port);      // ...the flip-flop is back at "index"
    // If the status read did not reset the flip-flop, this 01h would be stored as data in register
    // 5 and 3Ah would be taken as an index.
    pc.Out8(AttributePort, 0x01);
    pc.Out8(AttributePort, 0x3A);
    EXPECT_EQ(pc.attributes.Register(1), 0x3A);
    EXPECT_EQ(pc.attributes.Register(5), 0x05);
}

TEST_F(SimVga, TraceRecordsTheInterruptFlagAndWidth)
{
    DisableInterrupts();
    OutPort16(SequencerIndexPort, 0x0402);
    EnableInterrupts();
    OutPort8(DacWriteIndexPort, 0);
    // An assertion, because the lines below index both entries.
    ASSERT_EQ(pc.trace.ports.size(), 2u);
    EXPECT_EQ(pc.trace.ports[0].width, Width::Word);
    EXPECT_EQ(pc.trace.ports[0].value, 0x0402);
    EXPECT_FALSE(pc.trace.ports[0].interruptsEnabled);
    EXPECT_TRUE(pc.trace.ports[1].interruptsEnabled);
    // Only the first port access lies between the two times, so changing the interrupt flag must
    // cost no virtual time.
    EXPECT_EQ(pc.trace.ports[1].time - pc.trace.ports[0].time, PortAccessCost);
}

}  // namespace
