// The resident copy of a font: the font hook of font_hook.h, found through
// the INT 10h vector, put there, given a new font and taken away again.
#pragma once

#include <stdint.h>

// What the INT 10h vector points at: no font hook, one of this layout (its
// glyphs can be replaced), or one that another version of LOADFONT left.
enum class ResidentFont { None,
                          ThisLayout,
                          OtherLayout };
ResidentFont FindResidentFont(uint16_t& segment);
void UpdateResidentFont(uint16_t segment, const uint8_t* glyphs);
// The vector back to what the hook chains to and its memory freed, for a
// copy of any layout; false when DOS refuses to free it (the vector is back
// all the same).
bool RemoveResidentFont(uint16_t segment);
// Frees the environment, then stays resident. Does not return.
[[noreturn]] void InstallResidentFont(const uint8_t* glyphs);
