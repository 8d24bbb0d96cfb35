// The self-loading font: a DOS .COM program, LOADFONT's code with a font's
// glyphs inside (loadfont/font_program.cpp), packed as make dos packs the
// programs. When it runs, it puts the font into the adapter; /R keeps it
// resident, /U removes it.
#pragma once

#include <cstdint>
#include <vector>

#include "fontformats/font_set.h"

// Codes 33 to 255 of the font, as a font file holds them, in the program.
std::vector<uint8_t> WriteDosProgram(const fonts::FontSet& font);
