/*
 * Maps font codes to Unicode and back by code page 437, and spells characters as "U+0041".
 */
#include "unicode_map.h"

#include <cstdio>

#include "code_page_437.h"

char32_t UnicodeOfCode(uint8_t code)
{
    return UnicodeFromCodePage437(code);
}

std::optional<uint8_t> CodeOfUnicode(char32_t character)
{
    // Zero is answered here, without asking the code page.
    if (character == 0)
        return uint8_t(0);
    return CodePage437FromUnicode(character);
}

std::string UnicodeName(char32_t character)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(character));
    return name;
}
