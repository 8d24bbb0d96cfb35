// The converter's link between code page 437 and Unicode, for the formats that
// name their glyphs by Unicode character (PSF tables, BDF encodings). Code 0,
// a blank without a character of its own, stands for U+0000.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fonts {

char32_t UnicodeOfCode(uint8_t code);
std::optional<uint8_t> CodeOfUnicode(char32_t character);
std::string UnicodeName(char32_t character);  // "U+263A"

}  // namespace fonts
