// A self-loading font: LOADFONT's code with its glyphs inside instead of a
// file name, the program that fontconv writes as a .COM. The DOS build
// links it without glyphs (the stub); fontconv puts a font's 3568 bytes into
// FontProgramGlyphs, the last bytes of its image, and packs it.
#pragma once

#include <stdint.h>

#include "fontfile/font_file.h"
#include "platform/platform.h"

extern "C" void FontProgramMain();

// Codes 33 to 255, as a glyphedit font file holds them.
extern uint8_t FontProgramGlyphs[FontFileBytes];
