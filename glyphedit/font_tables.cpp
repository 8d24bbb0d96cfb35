/*
 * Moves glyphs between the adapter, two in-memory sets and the enlarged grid of one glyph.
 * UnpackGlyph spreads a glyph's bytes over the grid, and PackGlyph gathers the grid into the entry
 * of CurrentChar, so CurrentChar must already name the glyph that was unpacked. Neither reaches
 * the adapter: WriteAllGlyphs sends the working set there.
 */
#include "glyphedit/font_tables.h"

#include "vga/glyph_access.h"
#include "platform/platform.h"

PROGRAM_STATE GlyphSet FontTable;
PROGRAM_STATE GlyphSet StartupFont;
PROGRAM_STATE uint8_t GlyphGrid[GridColumns][GridRows];
PROGRAM_STATE int16_t CursorX;
PROGRAM_STATE int16_t CursorY;
PROGRAM_STATE int16_t CurrentChar;

void UnpackGlyph(Glyph glyph)
{
    CursorX = 1;
    CursorY = 1;
    for (int16_t row = 1; row <= GridRows; ++row) {
        for (int16_t k = 0; k < 8; ++k) {
            int16_t weight = IntPower(2, k);
            // Bit k lands in column 8 - k, so a byte of 81h sets columns 8 and 1.
            GridCell(8 - k, row) = (glyph.Lines[row - 1] & weight) == weight ? 1 : 0;
        }
    }
}

void PackGlyph()
{
    Glyph& glyph = GlyphOf(FontTable, CurrentChar);
    for (int16_t row = 1; row <= GridRows; ++row) {
        uint16_t sum = 0;
        for (int16_t j = 1; j <= 8; ++j) {
            // The reverse mapping: column 9 - j weighs 2^(j - 1), so column 1 adds 128.
            if (GridCell(9 - j, row) == 1) sum += IntPower(2, j - 1);
        }
        glyph.Lines[row - 1] = uint8_t(sum);
    }
}

int16_t IntPower(int16_t base, int16_t n)
{
    // The loop starts from base itself, so a zero exponent needs its own answer.
    if (n == 0) return 1;
    uint16_t power = uint16_t(base);
    for (int16_t i = 1; i < n; ++i) power = uint16_t(power * uint16_t(base));
    return int16_t(power);
}

// Both tables straight from the adapter: the working set is read again rather
// than copied from the start-up set.
void ReadAllGlyphs()
{
    for (int16_t code = FontFileFirstCode; code <= FontFileLastCode; ++code) {
        ReadGlyph(uint8_t(code), GlyphOf(StartupFont, code).Lines);
        ReadGlyph(uint8_t(code), GlyphOf(FontTable, code).Lines);
    }
}

void WriteAllGlyphs()
{
    for (int16_t code = FontFileFirstCode; code <= FontFileLastCode; ++code) {
        WriteGlyph(uint8_t(code), GlyphOf(FontTable, code).Lines);
    }
}
