#include "unicode_map.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "code_page_437.h"

namespace fonts {

char32_t UnicodeOfCode(uint8_t code)
{
    return UnicodeFromCodePage437(code);
}

const std::vector<std::pair<char32_t, uint8_t>>& CharactersInOrder()
{
    static const std::vector<std::pair<char32_t, uint8_t>> byCharacter = [] {
        std::vector<std::pair<char32_t, uint8_t>> table;
        for (int code = 0; code < 256; ++code)
            table.emplace_back(UnicodeOfCode(uint8_t(code)), uint8_t(code));
        std::sort(table.begin(), table.end());
        return table;
    }();
    return byCharacter;
}

// Readers look up every character of a font's table; sorted by character,
// each look-up is a binary search instead of a pass over the code page.
std::optional<uint8_t> CodeOfUnicode(char32_t character)
{
    const std::vector<std::pair<char32_t, uint8_t>>& byCharacter = CharactersInOrder();
    auto found = std::lower_bound(byCharacter.begin(), byCharacter.end(), std::pair<char32_t, uint8_t>(character, 0));
    if (found == byCharacter.end() || found->first != character)
        return std::nullopt;
    return found->second;
}

std::string UnicodeName(char32_t character)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(character));
    return name;
}

}  // namespace fonts
