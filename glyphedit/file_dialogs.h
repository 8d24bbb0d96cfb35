// The editor's Save and Load dialogs: the glyph set saved to a 3568-byte
// font file under the name the user types, and loaded back from one.
#pragma once

#include "glyphedit/font_tables.h"

void SaveFontDialog(GlyphSet table);   // works on its own copy, taken at the call
void LoadFontDialog(GlyphSet& table);  // fills the table in place, only from a whole record
