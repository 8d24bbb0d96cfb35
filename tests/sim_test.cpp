// Running program code on the simulated PC: fresh program state, outcomes,
// the processor model and host buffers seen through segments.
#include <gtest/gtest.h>

#include "platform/bios_services.h"
#include "platform/sim/pc_test.h"
#include "platform/vga_registers.h"

using namespace sim;

namespace {

// The mark puts the counter in the state that is zeroed before each run; the count leaves the
// program as its exit code.
PROGRAM_STATE int RunCount;

void CountingProgram()
{
    ++RunCount;
    ExitProgram(uint8_t(RunCount));
}

TEST(SimRunner, EveryRunStartsFromZeroProgramState)
{
    Pc pc;
    // Without the reset the first run would exit with 42, and the second would count on from the
    // first.
    RunCount = 41;
    EXPECT_TRUE(RunProgram(pc, CountingProgram).ExitedWith(1));
    EXPECT_TRUE(RunProgram(pc, CountingProgram).ExitedWith(1));
}

TEST(SimRunner, OutcomesNameWhatHappened)
{
    Pc pc;
    EXPECT_TRUE(RunProgram(pc, [] {}).ExitedWith(0)) << "like the DOS start-up";
    // An access to a port that is not simulated ends the run with an error that names the port in
    // hexadecimal; the exception does not reach the test.
    RunOutcome error = RunProgram(pc, [] { OutPort8(0x3B4, 0x0A); });  // the monochrome CRT controller
    EXPECT_EQ(error.kind, RunOutcome::Kind::Error);
    EXPECT_NE(error.message.find("03B4h"), std::string::npos) << error.message;
}

TEST(SimRunner, NoCurrentPcFailsLoudly)
{
    MakeCurrent(nullptr);
    // Here no run is around the call, so the exception comes straight to the caller.
    EXPECT_THROW(InPort8(InputStatus1Port), SimulationError);
}

class SimPc : public PcTest {};

TEST_F(SimPc, ProcessorModelDecidesThePushSpTest)
{
    // The 8086 pushes SP as already decremented, later processors push the value from before. The
    // default model must be one of the later ones.
    EXPECT_TRUE(PushSpKeepsValue());
    pc.cpu.SetModel(CpuModel::I8086);
    EXPECT_FALSE(PushSpKeepsValue());
}

TEST_F(SimPc, FarAccessThroughAddressOfReachesTheHostBuffer)
{
    uint8_t buffer[4] = {1, 2, 3, 4};
    FarAddress at = AddressOf(buffer);
    EXPECT_EQ(PeekByte(at.Segment, uint16_t(at.Offset + 2)), 3);
    // The low byte goes first, so BEEFh is stored as EFh, BEh.
    PokeWord(at.Segment, at.Offset, 0xBEEF);
    EXPECT_EQ(buffer[0], 0xEF);
    EXPECT_EQ(buffer[1], 0xBE);
    FarAddress again = AddressOf(buffer);
    EXPECT_EQ(again.Segment, at.Segment);
}

TEST_F(SimPc, MoveWordsHandlesOverlapBothWays)
{
    for (uint16_t i = 0; i < 8; ++i)
        PokeWord(TextSegment, uint16_t(i * 2), uint16_t(0x0700 + 'a' + i));
    // The order is destination, source, count. Cells 0 to 3 go to cells 1 to 4, so "abcdefgh"
    // becomes "aabcdfgh"; copying from the front would smear the first letter into "aaaaafgh". The
    // next move goes the other way and puts the last 'h' over the 'g'.
    MoveWords(TextSegment, 2, 0, 4);  // up by one cell
    MoveWords(TextSegment, 12, 14, 1);
    EXPECT_EQ(pc.TakeSnapshot().RowText(1, 1, 8), "aabcdfhh");
}

TEST_F(SimPc, ConventionalMemoryHoldsTheBiosDataArea)
{
    EXPECT_EQ(PeekByte(BiosDataSegment, BdaVideoMode), 3);
    EXPECT_EQ(PeekWord(BiosDataSegment, BdaColumns), 80);
    PokeByte(0x1000, 0x0005, 0x5A);
    // 1000h:0005h and 0FFFh:0015h are both physical address 10005h.
    EXPECT_EQ(PeekByte(0x1000 - 1, 0x0015), 0x5A) << "same physical byte through another segment";
}

}  // namespace
