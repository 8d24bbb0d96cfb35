/*
 * Translates between code page 437 and Unicode by looking both directions up in the shared
 * CodePage object.
 */
#include "fontformats/code_page_437.h"

#include "fontformats/code_pages.h"

char32_t UnicodeFromCodePage437(uint8_t code)
{
    return *fonts::CodePageNumbered(437).CharacterOf(code);
}

std::optional<uint8_t> CodePage437FromUnicode(char32_t character)
{
    std::span<const fonts::CodePage::Entry> codes = fonts::CodePageNumbered(437).CodesOf(character);
    // U+0000 gets no code here, although CodesOf finds code 0 for it.
    if (character == 0 || codes.empty())
        return std::nullopt;
    return codes.front().second;
}
