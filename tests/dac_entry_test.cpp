// Single DAC entries on the simulated PC.
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "vga/dac_entry.h"
#include "platform/sim/pc_test.h"
#include "platform/vga_registers.h"

using namespace sim;

namespace {

// Writes and reads single colour entries through SetDacEntry and GetDacEntry, and compares the
// outcome with the simulated DAC and with the trace of port accesses. The first two tests look at
// the values that arrive and come back, the last at the order, width and interrupt state of the
// accesses.
class DacEntry : public PcTest {};

TEST_F(DacEntry, GetAfterSetGivesBackTheValues)
{
    struct Case {
        uint8_t index, red, green, blue;
    };
    for (Case c : {Case{0, 0, 0, 0}, Case{1, 63, 0, 42}, Case{128, 1, 2, 3}, Case{255, 63, 63, 63}}) {
        SCOPED_TRACE(int(c.index));
        auto before = pc.dac.Palette();
        SetDacEntry(c.index, c.red, c.green, c.blue);
        // 99 lies above the six-bit limit of 63, so a component that the call leaves unwritten
        // can't pass as a value read.
        uint8_t red = 99, green = 99, blue = 99;
        GetDacEntry(c.index, red, green, blue);
        EXPECT_EQ(red, c.red);
        EXPECT_EQ(green, c.green);
        EXPECT_EQ(blue, c.blue);
        auto after = pc.dac.Palette();
        // The palette is 256 entries of three components, so i / 3 is the entry: components 384 to
        // 386 belong to entry 128.
        for (int i = 0; i < 768; ++i)
            if (i / 3 != c.index) {
                ASSERT_EQ(after[i], before[i]) << "component " << i << " of another entry";
            }
    }
}

TEST_F(DacEntry, ValuesAbove63GoOutUnchangedAndTheDacKeepsSixBits)
{
    SetDacEntry(7, 64, 200, 255);
    EXPECT_EQ(pc.trace.BytesOut(DacDataPort), (std::vector<uint8_t>{64, 200, 255}));
    // The low six bits remain: 64 gives 0, 200 gives 200 - 192 = 8, and 255 gives 63.
    EXPECT_EQ(pc.dac.At(7), (Dac::Entry{0, 8, 63}));
    uint8_t red, green, blue;
    GetDacEntry(7, red, green, blue);
    EXPECT_EQ(red, 0);
    EXPECT_EQ(green, 8);
    EXPECT_EQ(blue, 63);
}

TEST_F(DacEntry, FourPortAccessesWithoutRetraceWaitOrInterruptMasking)
{
    struct Expected {
        uint16_t port;
        Direction direction;
        uint16_t value;
    };
    // Writing 20 and reading 21 shows that each call sends its own index.
    SetDacEntry(20, 10, 20, 30);
    uint8_t red, green, blue;
    GetDacEntry(21, red, green, blue);
    const Expected expected[] = {
        {DacWriteIndexPort, Direction::Out, 20},
        {DacDataPort, Direction::Out, 10},
        {DacDataPort, Direction::Out, 20},
        {DacDataPort, Direction::Out, 30},
        {DacReadIndexPort, Direction::Out, 21},
        {DacDataPort, Direction::In, pc.dac.At(21)[0]},
        {DacDataPort, Direction::In, pc.dac.At(21)[1]},
        {DacDataPort, Direction::In, pc.dac.At(21)[2]},
    };
    // Identical reads in a row are kept as one access with a repeat count.
    std::vector<PortAccess> ports;
    for (const PortAccess& a : pc.trace.ports)
        for (uint32_t n = 0; n < a.repeat; ++n)
            ports.push_back(a);
    // The loop below indexes expected by the same i, so a longer trace must stop here.
    ASSERT_EQ(ports.size(), std::size(expected));
    for (size_t i = 0; i < ports.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ports[i].port, expected[i].port);
        EXPECT_EQ(ports[i].direction, expected[i].direction);
        EXPECT_EQ(ports[i].value, expected[i].value);
        EXPECT_EQ(ports[i].width, Width::Byte);
        EXPECT_TRUE(ports[i].interruptsEnabled);
    }
}

}  // namespace
