// The sample font's source: glyphs drawn as strokes on the 8 x 16 cell,
// composed from other glyphs and named shapes, and the box-drawing, shade
// and block characters generated from their geometry.
//
// A line of the source is one of
//     KEY: STROKES              a glyph drawn
//     KEY = PART + PART ...     a glyph made of glyphs and shapes laid over each other
//     shape NAME: STROKES       a named part of glyphs, not a glyph itself
//     // text                   a comment (so are empty lines)
// KEY is the character itself (printable ASCII) or #CODE in decimal. STROKES
// are polylines separated by '|', each a list of points x,y (x 0 to 7 from
// the left, y 0 to 15 from the top), drawn two pixels wide (each pixel and
// the one right of it) unless the polyline starts with '!', which draws it
// one pixel wide. Letters keep to columns 0 to 6, so that neighbours never
// touch.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fontformats/font_file_shape.h"

using Glyph = std::array<uint8_t, FontFileGlyphLines>;  // a row a byte, bit 7 the leftmost pixel
using Font = std::array<Glyph, FontFileGlyphs>;         // codes 33 to 255; the font file's bytes in order

// A source that cannot be read: the line and what is wrong with it.
struct FontSourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The font of a source; every code from 33 to 255 must come from the source
// or from GenerateLineAndBlockGlyphs, and none from both.
Font BuildFont(const std::string& source);

// Codes 176 to 223 and 254: shades, box-drawing lines (single and double,
// two pixels wide or two rows high, meeting the cell's edges where the
// character's lines go on into the next cell) and blocks.
bool IsGeneratedCode(int code);
Glyph GenerateLineAndBlockGlyph(int code);
