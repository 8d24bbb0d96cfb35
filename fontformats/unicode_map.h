// The converter's link between code page 437 and Unicode, for the formats that
// name their glyphs by Unicode character (PSF tables, BDF encodings). Code 0,
// a blank without a character of its own, stands for U+0000.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fonts {

char32_t UnicodeOfCode(uint8_t code);
std::optional<uint8_t> CodeOfUnicode(char32_t character);
// Every code with its character, in the order of the characters, as the
// formats sorted by character list them.
const std::vector<std::pair<char32_t, uint8_t>>& CharactersInOrder();
std::string UnicodeName(char32_t character);  // "U+263A"

}  // namespace fonts
