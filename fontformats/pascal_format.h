// The lines of the Pascal typed constant that holds a glyph set: glyphedit's
// export writes them on DOS, and the host's font converter writes the same.
// Plain code without a library, so that it builds for both.
#pragma once

#include <stdint.h>

#include "fontformats/font_file_shape.h"

constexpr uint16_t PascalIdentifierCapacity = 126;  // the longest answer the editor's line input takes

// Longest line: "Const  ", a whole typed identifier, the type, CR LF.
constexpr uint16_t PascalLineCapacity = 7 + PascalIdentifierCapacity + 32 + 2;

// Each fills line (not zero-terminated) and returns its length, CR LF included.
uint16_t FormatPascalHeader(char* line, const char* identifier);
// glyph: FontFileGlyphLines bytes from the top down; code 255 gives the last line.
uint16_t FormatPascalGlyphLine(char* line, int16_t code, const uint8_t* glyph);
