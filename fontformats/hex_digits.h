// Hexadecimal numbers as the text formats write glyph rows and character
// numbers: digits of either case, nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace fonts {

// The value of at most eight digits (none is zero); nothing when one of them
// is not hexadecimal.
std::optional<uint32_t> HexValue(std::string_view digits);

}  // namespace fonts
