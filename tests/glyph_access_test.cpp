// Character generator access on the simulated PC: the ten register writes
// around each copy, and where the bytes land in the planes.
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "vga/glyph_access.h"
#include "platform/sim/pc_test.h"
#include "platform/platform.h"
#include "platform/vga_registers.h"

using namespace sim;

namespace {

using Glyph = std::array<uint8_t, 16>;

// The fixture looks at the planes directly instead of through the display memory window, so what
// it sees does not depend on the registers that the code under test changes.
class GlyphAccess : public PcTest {
protected:
    VideoMemory::Plane& Plane(int p) { return pc.video.PlaneAt(p); }
    // A code owns 32 bytes of plane 2 and its glyph fills the first 16: code 65 starts at offset
    // 2080 and its last row is at 2095.
    Glyph SlotBytes(uint8_t code)
    {
        Glyph g;
        for (int i = 0; i < 16; ++i)
            g[i] = Plane(2)[code * 32 + i];
        return g;
    }
};

// The sixteen rows all differ, so a row that is swapped, repeated or shifted shows up in a
// comparison.
constexpr Glyph Pattern = {0x81, 0x42, 0x24, 0x18, 0xFF, 0x00, 0xAA, 0x55,
                           0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};

// Drops the bytes it reads; it only gives ReadGlyph the signature that Operation::run needs.
void ReadInto(uint8_t code)
{
    Glyph g;
    ReadGlyph(code, g.data());
}
void WritePattern(uint8_t code) { WriteGlyph(code, Pattern.data()); }

struct Operation {
    const char* name;
    void (*run)(uint8_t code);
};
const Operation Operations[] = {{"ReadGlyph", ReadInto}, {"WriteGlyph", WritePattern}};

// One word write to an index port sets index and value together: 0x0402 to 0x3C4 puts 04, plane 2
// alone, into sequencer register 2. The first five writes open plane 2 for the copy and the last
// five bring the text state back. Comparing whole lists fixes their order and number as well.
TEST_F(GlyphAccess, TenRegisterWritesWithInterruptsOffAndNothingElse)
{
    // Index in the low byte, value in the high byte.
    const std::vector<std::pair<uint16_t, uint16_t>> expected = {
        {0x3C4, 0x0402},
        {0x3C4, 0x0704},
        {0x3CE, 0x0204},
        {0x3CE, 0x0005},
        {0x3CE, 0x0006},
        {0x3C4, 0x0302},
        {0x3C4, 0x0304},
        {0x3CE, 0x0004},
        {0x3CE, 0x1005},
        {0x3CE, 0x0E06},
    };
    for (const Operation& op : Operations) {
        SCOPED_TRACE(op.name);
        pc.trace.Clear();
        // Interrupts have to be on at the start, so that finding them off at each write is the
        // operation's own doing.
        ASSERT_TRUE(pc.cpu.InterruptsEnabled());
        op.run(65);
        std::vector<std::pair<uint16_t, uint16_t>> writes;
        for (const PortAccess& a : pc.trace.ports) {
            EXPECT_EQ(a.direction, Direction::Out);
            EXPECT_EQ(a.width, Width::Word);
            EXPECT_FALSE(a.interruptsEnabled);
            writes.emplace_back(a.port, a.value);
        }
        EXPECT_EQ(writes, expected);
        EXPECT_TRUE(pc.cpu.InterruptsEnabled());
    }
}

TEST_F(GlyphAccess, ReadGlyphCopiesTheFirst16BytesOfTheSlot)
{
    for (int code : {0, 1, 65, 128, 255}) {
        SCOPED_TRACE(code);
        // All 32 bytes of the slot get different values, so a copy from its second half cannot
        // pass: for code 65, byte 0 is 65 and byte 16 is 273 - 256 = 17.
        for (int i = 0; i < 32; ++i)
            Plane(2)[code * 32 + i] = uint8_t(code + i * 13);
        Glyph g{};
        ReadGlyph(uint8_t(code), g.data());
        EXPECT_EQ(g, SlotBytes(uint8_t(code)));
    }
}

TEST_F(GlyphAccess, WriteGlyphChangesOnlyTheFirst16BytesOfItsSlot)
{
    for (int code : {0, 65, 255}) {
        SCOPED_TRACE(code);
        // These are copies of the planes, not references, so they keep the state from before the
        // write.
        auto before = std::array{Plane(0), Plane(1), Plane(2), Plane(3)};
        WriteGlyph(uint8_t(code), Pattern.data());
        EXPECT_EQ(SlotBytes(uint8_t(code)), Pattern);
        // The unused half of the slot counts as outside the glyph: for code 65, offsets 2096 to
        // 2111 must keep their bytes too.
        for (uint32_t offset = 0; offset < PlaneSize; ++offset) {
            bool inGlyph = offset >= uint32_t(code * 32) && offset < uint32_t(code * 32 + 16);
            if (!inGlyph) {
                ASSERT_EQ(Plane(2)[offset], before[2][offset]) << "plane 2 offset " << offset;
            }
        }
        EXPECT_EQ(Plane(0), before[0]);
        EXPECT_EQ(Plane(1), before[1]);
        EXPECT_EQ(Plane(3), before[3]);
    }
}

TEST_F(GlyphAccess, ReadThenWriteLeavesTheFontUnchanged)
{
    auto font = Plane(2);
    Glyph g{};
    ReadGlyph('A', g.data());
    // With a blank glyph, a read that delivered nothing would go unnoticed when written back.
    EXPECT_NE(g, Glyph{}) << "the power-on font has an A";
    WriteGlyph('A', g.data());
    EXPECT_EQ(Plane(2), font);
}

TEST_F(GlyphAccess, EndsInTheTextStateWhateverTheRegistersHeld)
{
    for (const Operation& op : Operations) {
        SCOPED_TRACE(op.name);
        // Each starting value differs from the one expected at the end, so a register that the
        // operation left out would be caught.
        pc.sequencer.SetRegister(SeqMapMask, 0x0F);
        pc.sequencer.SetRegister(SeqMemoryMode, 0x0E);
        pc.graphics.SetRegister(GfxReadMapSelect, 0x03);
        pc.graphics.SetRegister(GfxGraphicsMode, 0x40);
        pc.graphics.SetRegister(GfxMiscellaneous, 0x05);
        op.run(200);
        EXPECT_EQ(pc.sequencer.Register(SeqMapMask), 0x03);
        EXPECT_EQ(pc.sequencer.Register(SeqMemoryMode), 0x03);
        EXPECT_EQ(pc.graphics.Register(GfxReadMapSelect), 0x00);
        EXPECT_EQ(pc.graphics.Register(GfxGraphicsMode), 0x10);
        EXPECT_EQ(pc.graphics.Register(GfxMiscellaneous), 0x0E);
    }
}

TEST_F(GlyphAccess, TextWrittenAfterwardsReachesPlanes0And1)
{
    for (const Operation& op : Operations) {
        SCOPED_TRACE(op.name);
        op.run('Q');
        auto font = Plane(2);
        // Offset 1960 is row 12, column 20. In text mode the character at the even address goes to
        // plane 0 and the attribute at the odd address to plane 1, both at offset 1960. A map mask
        // still set to plane 2 would send them into the font.
        PokeWord(TextSegment, 160 * 12 + 40, 0x1F51);  // "Q", white on blue, mid-screen
        PokeByte(TextSegment, 0, 'Z');
        EXPECT_EQ(Plane(0)[160 * 12 + 40], 0x51);
        EXPECT_EQ(Plane(1)[160 * 12 + 40], 0x1F);
        EXPECT_EQ(Plane(0)[0], 'Z');
        EXPECT_EQ(PeekWord(TextSegment, 160 * 12 + 40), 0x1F51);
        EXPECT_EQ(Plane(2), font);
    }
}

}  // namespace
