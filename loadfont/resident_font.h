// The resident copy of a font: the font hook of font_hook.h, found through
// the INT 10h vector, put there, given a new font and taken away again.
#pragma once

#include <stdint.h>

// The segment of the resident font hook that the INT 10h vector points at.
bool FindResidentFont(uint16_t& segment);
void UpdateResidentFont(uint16_t segment, const uint8_t* glyphs);
// The vector back to what the hook chains to and its memory freed; false
// when DOS refuses to free it (the vector is back all the same).
bool RemoveResidentFont(uint16_t segment);
// Frees the environment, then stays resident. Does not return.
[[noreturn]] void InstallResidentFont(const uint8_t* glyphs);
