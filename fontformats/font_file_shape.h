// The shape of glyphedit's font file (.FNT), which glyphedit saves and
// loads, LOADFONT and the self-loading fonts put into the adapter, and the
// converter reads and writes: the glyphs of codes 33 to 255 in code order,
// one byte a scan line from the top (bit 7 the leftmost pixel), and nothing
// else. Codes 0 to 32 are the adapter's own, which no program changes.
// Plain constants, for the DOS programs and the host alike.
#pragma once

#include <stdint.h>

constexpr int16_t FontFileFirstCode = 33;
constexpr int16_t FontFileLastCode = 255;
constexpr uint16_t FontFileGlyphs = FontFileLastCode - FontFileFirstCode + 1;  // 223
constexpr uint16_t FontFileGlyphLines = 16;                                    // an 8 x 16 cell's scan lines
constexpr uint16_t FontFileBytes = FontFileGlyphs * FontFileGlyphLines;        // 3568
