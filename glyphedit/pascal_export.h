// The glyph set as a Pascal typed constant: an array of 3568 bytes in 224
// lines, to a text file or to standard output.
#pragma once

#include <stdint.h>

#include "console.h"
#include "font_tables.h"

// Longest line: "Const  ", a whole typed identifier, the type, CR LF.
constexpr uint16_t PascalLineCapacity = 7 + LineCapacity + 32 + 2;

// Each fills line (not zero-terminated) and returns its length, CR LF included.
uint16_t FormatPascalHeader(char* line, const char* identifier);
uint16_t FormatPascalGlyphLine(char* line, int16_t code, const Glyph& glyph);  // 255: the last line

void ExportPascalSource();
