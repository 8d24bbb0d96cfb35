// The attribute palette registers through the BIOS, on the simulated PC.
#include <array>

#include <gtest/gtest.h>

#include "platform/bios_services.h"
#include "vga/dac_entry.h"
#include "vga/palette_registers.h"
#include "platform/sim/pc_test.h"
#include "platform/platform.h"
#include "platform/vga_registers.h"

using namespace sim;

namespace {

class PaletteRegisters : public PcTest {};

TEST_F(PaletteRegisters, ReadsTheSixteenRegistersAndTheOverscan)
{
    std::array<uint8_t, PaletteRegisterCount> registers{};
    ReadPaletteRegisters(registers.data());
    // Index 0 to 15 is the register number, and index 16, the last, is the overscan. Register 6
    // holds 14h and registers 8 to 15 hold 38h to 3Fh, so a register's number and its value often
    // differ.
    EXPECT_EQ(registers, (std::array<uint8_t, PaletteRegisterCount>{
                             0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0}));

    // An ASSERT, because the next line takes element 0.
    ASSERT_EQ(pc.trace.interrupts.size(), 1u);
    const Registers& call = pc.trace.interrupts[0].before;
    FarAddress buffer = AddressOf(registers.data());
    EXPECT_EQ(pc.trace.interrupts[0].number, VideoInterrupt);
    EXPECT_EQ(call.AX, VideoReadPaletteRegisters);
    EXPECT_EQ(call.ES, buffer.Segment);
    EXPECT_EQ(call.DX, buffer.Offset);
}

TEST_F(PaletteRegisters, ARegisterNamingAnotherEntryLeadsToThatEntry)
{
    pc.attributes.SetRegister(1, 0x3A);
    pc.attributes.SetRegister(AttrOverscan, 0x05);
    // Entries 1 and 3Ah get different colours, so the lookup below shows which one was used: going
    // through register 1 gives 40, 50, 60, while taking 1 itself as the entry would give 1, 2, 3.
    pc.dac.Set(1, {1, 2, 3});
    pc.dac.Set(0x3A, {40, 50, 60});
    std::array<uint8_t, PaletteRegisterCount> registers{};
    ReadPaletteRegisters(registers.data());
    EXPECT_EQ(registers[1], 0x3A);
    EXPECT_EQ(registers[16], 0x05);
    uint8_t red, green, blue;
    GetDacEntry(registers[1], red, green, blue);
    EXPECT_EQ(red, 40);
    EXPECT_EQ(green, 50);
    EXPECT_EQ(blue, 60);
}

}  // namespace
