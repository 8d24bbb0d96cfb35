/*
 * Builds a two-way mapping for each code page from the generated tables and the fixed pictures.
 * The first call of CodePageNumbered constructs all pages into a static map, and later calls
 * return references into it that last until the program exits. A code is looked up by array index,
 * a character by binary search in a sorted vector. A number without a table ends in a FontError
 * that lists the known ones.
 */
#include "fontformats/code_pages.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "fontformats/code_page_tables.h"
#include "fontformats/font_set.h"

namespace fonts {

namespace {

// What the adapter draws at codes 1 to 31 and 127 in every code page.
constexpr char32_t Pictures[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t House = 0x2302;  // code 127

const CodePageTable* TableOf(int number)
{
    for (size_t i = 0; i < CodePageTableCount; ++i)
        if (CodePageTables[i].number == number)
            return &CodePageTables[i];
    return nullptr;
}

[[noreturn]] void Unknown(int number)
{
    throw FontError("code page " + std::to_string(number) + " is none that fontconv knows; it knows " +
                    CodePageList());
}

}  // namespace

CodePage::CodePage(int number) : number_(number)
{
    const CodePageTable* table = TableOf(number);
    if (!table)
        Unknown(number);
    for (int code = 0; code < 256; ++code) {
        char32_t character = code < 32 ? Pictures[code] : code == 127 ? House
                                                                      : table->characters[code];
        if (character == NoCodePageCharacter)
            continue;
        characters_[size_t(code)] = character;
        byCharacter_.emplace_back(character, uint8_t(code));
    }
    // Pairs sort by character, then by code; the loop below and the search in CodesOf both rely on
    // it. On page 850 the pairs (U+00B6, 14h) and (U+00B6, F4h) become neighbours, and inOrder_
    // keeps F4h.
    std::sort(byCharacter_.begin(), byCharacter_.end());
    for (const Entry& entry : byCharacter_) {
        if (!inOrder_.empty() && inOrder_.back().first == entry.first)
            inOrder_.back() = entry;  // the higher code, the page's own
        else
            inOrder_.push_back(entry);
    }
}

std::optional<char32_t> CodePage::CharacterOf(uint8_t code) const
{
    return characters_[code];
}

std::span<const CodePage::Entry> CodePage::CodesOf(char32_t character) const
{
    // Only characters are compared, so the key's code 0 has no effect and the range takes in every
    // code of the character.
    auto [first, last] = std::equal_range(byCharacter_.begin(), byCharacter_.end(), Entry(character, 0),
                                          [](const Entry& a, const Entry& b) { return a.first < b.first; });
    // The span points into byCharacter_ and must not outlive this page; it is empty for a
    // character the page lacks.
    return {byCharacter_.data() + (first - byCharacter_.begin()), size_t(last - first)};
}

const std::vector<int>& CodePageNumbers()
{
    static const std::vector<int> numbers = [] {
        std::vector<int> list;
        for (size_t i = 0; i < CodePageTableCount; ++i)
            list.push_back(CodePageTables[i].number);
        return list;
    }();
    return numbers;
}

std::string CodePageList()
{
    std::string list;
    for (int number : CodePageNumbers())
        list += (list.empty() ? "" : ", ") + std::to_string(number);
    return list;
}

bool IsCodePage(int number)
{
    return TableOf(number) != nullptr;
}

const CodePage& CodePageNumbered(int number)
{
    static const std::map<int, CodePage> pages = [] {
        std::map<int, CodePage> all;
        for (int page : CodePageNumbers())
            all.emplace(page, CodePage(page));
        return all;
    }();
    auto found = pages.find(number);
    if (found == pages.end())
        Unknown(number);
    return found->second;
}

bool ShowsNothing(char32_t character)
{
    return character == 0 || character == 0x00AD;
}

std::string UnicodeName(char32_t character)
{
    char name[16];
    // Pads to four digits and grows beyond them: 0xB6 gives U+00B6, 0x1F600 gives U+1F600.
    std::snprintf(name, sizeof name, "U+%04X", unsigned(character));
    return name;
}

}  // namespace fonts
