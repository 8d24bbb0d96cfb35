// The lines of the Pascal typed constant that holds a glyph set: the
// editor's export writes them, and the host's font converter writes the same.
#pragma once

#include <stdint.h>

#include "console.h"
#include "font_tables.h"

// Longest line: "Const  ", a whole typed identifier, the type, CR LF.
constexpr uint16_t PascalLineCapacity = 7 + LineCapacity + 32 + 2;

// Each fills line (not zero-terminated) and returns its length, CR LF included.
uint16_t FormatPascalHeader(char* line, const char* identifier);
uint16_t FormatPascalGlyphLine(char* line, int16_t code, const Glyph& glyph);  // 255: the last line
