// Saving the glyph set to a raw 3568-byte font file and loading one back.
#pragma once

#include "glyphedit/font_tables.h"

void SaveFont(GlyphSet table);   // works on its own copy, taken at the call
void LoadFont(GlyphSet& table);  // fills the table in place, only from a whole record
