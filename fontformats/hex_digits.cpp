/*
 * Builds a number from hexadecimal text, four bits a digit, and gives up at the first character
 * that is no digit.
 */
#include "fontformats/hex_digits.h"

namespace fonts {

std::optional<uint32_t> HexValue(std::string_view digits)
{
    uint32_t value = 0;
    for (char c : digits) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0)
            return std::nullopt;
        // "1F" gives 1, then 16 + 15 = 31.
        value = value << 4 | uint32_t(digit);
    }
    return value;
}

}  // namespace fonts
