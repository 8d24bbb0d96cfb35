// The DOS code pages that the converter knows: the Unicode character that
// each of a page's 256 codes shows, as DOS draws it. Codes 32 to 126 and 128
// to 255 are glibc's iconv's (code_page_tables.h), a code where iconv reads
// none has no character (857's D5h, E7h and F2h, 864's 9Bh, 9Ch, 9Fh, A6h,
// A7h and FFh, 869's 80h to 85h, 87h, 93h and 94h: codes that IBM left
// empty); codes 1 to 31 and 127 are the pictures that the adapter draws
// there in every code page (U+263A to U+2302, where iconv has the controls),
// and code 0, a blank, stands for U+0000.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace fonts {

constexpr int DefaultCodePage = 437;

class CodePage {
public:
    using Entry = std::pair<char32_t, uint8_t>;  // a character and a code that shows it

    explicit CodePage(int number);
    int Number() const { return number_; }
    std::optional<char32_t> CharacterOf(uint8_t code) const;
    // The codes that show a character, in code order: none, one, or two where
    // the page has among its own one of the pictures of codes 1 to 31 (850's
    // ¶ and § at F4h and F5h, as at 14h and 15h).
    std::span<const Entry> CodesOf(char32_t character) const;
    // Each character once, in the characters' order, with the code that the
    // formats named by character write it from: the page's own where a
    // picture shows it too.
    const std::vector<Entry>& CharactersInOrder() const { return inOrder_; }

private:
    int number_;
    std::array<std::optional<char32_t>, 256> characters_{};
    std::vector<Entry> byCharacter_;  // every code with a character, sorted
    std::vector<Entry> inOrder_;
};

// The code pages in the order that fontconv lists them, 437 first.
const std::vector<int>& CodePageNumbers();
std::string CodePageList();  // "437, 737, ..., 1125"
// Throws FontError when the converter knows no code page of that number.
const CodePage& CodePageNumbered(int number);
bool IsCodePage(int number);

std::string UnicodeName(char32_t character);  // "U+263A"

// U+0000 and the soft hyphen U+00AD: the characters of the code pages that
// show nothing in Unicode, which Unifont draws as a wide box naming them.
bool ShowsNothing(char32_t character);

}  // namespace fonts
