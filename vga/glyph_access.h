// Copying one glyph between memory and the character generator (plane 2).
#pragma once

#include <stdint.h>

void ReadGlyph(uint8_t code, uint8_t* glyph);         // 16 bytes out
void WriteGlyph(uint8_t code, const uint8_t* glyph);  // 16 bytes in
