// A glyphedit font file, the 16-line glyphs of codes 33 to 255 and nothing
// else (exactly 3568 bytes), checked, read and put into the character
// generator: the one way that LOADFONT and glyphedit's command line take a
// font file, so both refuse the same files with the same words.
#pragma once

#include <stdint.h>

#include "fontformats/font_file_shape.h"

// Reads the file into glyphs (FontFileBytes). A name that is not an
// existing file, a directory, a device, a file of any other length or one
// that cannot be read is refused with one line on standard output that
// names it and says why; false then.
bool ReadFontFile(const char* name, uint8_t* glyphs);

// Codes 33 to 255 into the character generator; 0 to 32 stay as they are.
void WriteFontGlyphs(const uint8_t* glyphs);

// A VGA in a colour text mode with 16-line cells, the only state in which
// the glyphs are the ones on the screen; otherwise says so in one line.
bool AdapterTakesFont();
