// Glyph bytes to grid cells and back, and the bit weights.
#include <gtest/gtest.h>

#include <cstring>

#include "glyphedit/font_tables.h"

namespace {

Glyph GlyphWithLines(uint8_t first, uint8_t rest)
{
    Glyph glyph;
    std::memset(glyph.Lines, rest, sizeof glyph.Lines);
    glyph.Lines[0] = first;
    return glyph;
}

// The sum equals the number of set cells only while cells hold 0 or 1. Columns and rows count from
// 1.
int SetCellsInRow(int16_t row)
{
    int count = 0;
    for (int16_t column = 1; column <= GridColumns; ++column) count += GridCell(column, row);
    return count;
}

}  // namespace

TEST(UnpackGlyph, Bit7IsColumn1AndBit0IsColumn8)
{
    UnpackGlyph(GlyphWithLines(128, 0));
    EXPECT_EQ(GridCell(1, 1), 1);
    EXPECT_EQ(SetCellsInRow(1), 1);
    // Unpacking over the previous glyph also checks clearing: if column 1 stayed set, the count
    // would be 2.
    UnpackGlyph(GlyphWithLines(1, 0));
    EXPECT_EQ(GridCell(8, 1), 1);
    EXPECT_EQ(SetCellsInRow(1), 1);
    for (int16_t row = 2; row <= GridRows; ++row) EXPECT_EQ(SetCellsInRow(row), 0) << row;
}

TEST(UnpackGlyph, LineNumberIsGridRow)
{
    Glyph glyph{};
    glyph.Lines[15] = 0xFF;
    UnpackGlyph(glyph);
    EXPECT_EQ(SetCellsInRow(16), 8);
    for (int16_t row = 1; row < GridRows; ++row) EXPECT_EQ(SetCellsInRow(row), 0) << row;
}

TEST(UnpackGlyph, PutsTheGridCursorHomeEveryTime)
{
    Glyph glyph = GlyphWithLines(0x55, 0xAA);
    CursorX = 5;
    CursorY = 12;
    UnpackGlyph(glyph);
    EXPECT_EQ(CursorX, 1);
    EXPECT_EQ(CursorY, 1);
    // The second round starts from the far corner with the same glyph, so skipping an unchanged
    // glyph would show.
    CursorX = 8;
    CursorY = 16;
    UnpackGlyph(glyph);
    EXPECT_EQ(CursorX, 1);
    EXPECT_EQ(CursorY, 1);
}

TEST(PackGlyph, GivesBackEveryByteValueUnpacked)
{
    std::memset(&FontTable, 0, sizeof FontTable);
    CurrentChar = 200;
    // Each glyph takes the next 16 values: 0 to 15 first, 240 to 255 last.
    for (int value = 0; value < 256; value += FontFileGlyphLines) {
        Glyph glyph;
        for (uint16_t line = 0; line < FontFileGlyphLines; ++line) glyph.Lines[line] = uint8_t(value + line);
        UnpackGlyph(glyph);
        PackGlyph();
        EXPECT_EQ(std::memcmp(GlyphOf(FontTable, 200).Lines, glyph.Lines, FontFileGlyphLines), 0) << value;
    }
}

TEST(PackGlyph, WritesOnlyTheEntryOfCurrentChar)
{
    std::memset(&FontTable, 0x5A, sizeof FontTable);
    std::memset(GlyphGrid, 1, sizeof GlyphGrid);
    for (int16_t code : {33, 100, 255}) {
        CurrentChar = code;
        PackGlyph();
        const uint8_t* table = reinterpret_cast<const uint8_t*>(&FontTable);
        for (uint16_t i = 0; i < FontFileBytes; ++i) {
            // Entries count from code 33: code 100 is entry 67, bytes 1072 to 1087.
            bool inEntry = i / FontFileGlyphLines == uint16_t(code - FontFileFirstCode);
            ASSERT_EQ(table[i], inEntry ? 0xFF : 0x5A) << "code " << code << " byte " << i;
        }
        // Without the refill, the entry just packed would fail the next code's check.
        std::memset(&FontTable, 0x5A, sizeof FontTable);
    }
}

TEST(IntPower, PowersAndTheirLow16Bits)
{
    struct Case {
        int16_t Base, N, Result;
    };
    // Results wrap to 16 bits: 100000 - 65536 = 34464, which reads as -31072 when signed.
    const Case cases[] = {
        {2, 0, 1},
        {2, 1, 2},
        {2, 7, 128},
        {3, 4, 81},
        {7, 0, 1},
        {-2, 3, -8},
        {2, 15, int16_t(0x8000)},
        {2, 16, 0},
        {10, 5, int16_t(100000 & 0xFFFF)},
    };
    for (const Case& c : cases) EXPECT_EQ(IntPower(c.Base, c.N), c.Result) << c.Base << "^" << c.N;
}
