// The glyph set of codes 33 to 255 in memory and the enlarged grid of the
// glyph being edited. Codes 0 to 32 are never touched.
#pragma once

#include <stdint.h>

#include "fontformats/font_file_shape.h"

constexpr int16_t GridColumns = 8;
constexpr int16_t GridRows = 16;

// One scan-line byte from the top down; bit 7 is the leftmost pixel. The
// character generator holds the same bytes in the same order.
struct Glyph {
    uint8_t Lines[FontFileGlyphLines];
};

// Codes 33 to 255 in ascending order, contiguous: the image of a font file.
struct GlyphSet {
    Glyph Glyphs[FontFileGlyphs];
};

extern GlyphSet FontTable;                        // the working set, equal to the adapter at every key wait
extern GlyphSet StartupFont;                      // as found in the adapter at start; only Home reads it
extern uint8_t GlyphGrid[GridColumns][GridRows];  // [column - 1][row - 1]: 0 clear, 1 set
extern int16_t CursorX;                           // grid column 1..8
extern int16_t CursorY;                           // grid row 1..16
extern int16_t CurrentChar;                       // 33..255

inline Glyph& GlyphOf(GlyphSet& set, int16_t code) { return set.Glyphs[code - FontFileFirstCode]; }
inline uint8_t& GridCell(int16_t column, int16_t row) { return GlyphGrid[column - 1][row - 1]; }

void UnpackGlyph(Glyph glyph);  // grid cursor to 1, 1, then all 128 cells
void PackGlyph();               // the grid into the FontTable entry of CurrentChar
int16_t IntPower(int16_t base, int16_t n);
void ReadAllGlyphs();
void WriteAllGlyphs();
