// The characters of code page 437 as Unicode, so that image sources can be
// written and read in any UTF-8 editor with the glyphs the adapter shows.
#pragma once

#include <cstdint>
#include <optional>

// The code page 437 code of a Unicode character, if it has one.
std::optional<uint8_t> CodePage437FromUnicode(char32_t character);
char32_t UnicodeFromCodePage437(uint8_t code);
