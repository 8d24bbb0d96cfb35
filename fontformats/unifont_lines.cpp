#include "fontformats/unifont_lines.h"

#include <cstdio>

#include "fontformats/hex_digits.h"
#include "fontformats/utf8.h"

namespace fonts {

UnifontLines::UnifontLines(std::span<const uint8_t> bytes) : text_(bytes.begin(), bytes.end()) {}

bool UnifontLines::Read()
{
    if (at_ >= text_.size())
        return false;
    size_t end = text_.find('\n', at_);
    if (end == std::string::npos)
        end = text_.size();
    line_ = std::string_view(text_).substr(at_, end - at_);
    if (!line_.empty() && line_.back() == '\r')
        line_.remove_suffix(1);
    // One past the newline, or past the end without one: "ab" sets 2 + 1 = 3, so the next call
    // stops. A final newline yields no extra empty line.
    at_ = end + 1;
    // Empty lines skipped by Next count too, so the number matches the file.
    ++number_;
    return true;
}

bool UnifontLines::Next()
{
    while (Read())
        if (!line_.empty())
            return true;
    return false;
}

bool UnifontLines::NextInGlyph()
{
    return Read();
}

char32_t UnifontLines::Character(std::string_view number) const
{
    if (number.size() < 4 || number.size() > 6)
        Fail("\"" + std::string(number) + "\" is not a character's number of four to six hexadecimal digits");
    std::optional<uint32_t> character = HexValue(number);
    if (!character)
        Fail("\"" + std::string(number) + "\" is not a hexadecimal character number");
    // Six digits can still be too large: 110000 passes the length check and fails here.
    if (*character > 0x10FFFF)
        Fail("\"" + std::string(number) + "\" is beyond the last Unicode character, 10FFFF");
    return char32_t(*character);
}

char32_t UnifontLines::Begin(std::string_view& rest, const std::string& noColon)
{
    glyphLine_ = number_;
    size_t colon = line_.find(':');
    if (colon == std::string_view::npos)
        Fail(noColon);
    rest = line_.substr(colon + 1);
    return Character(line_.substr(0, colon));
}

void UnifontLines::CheckHexDigits(std::string_view digits) const
{
    for (size_t at = 0; at < digits.size(); ++at) {
        if (HexValue(digits.substr(at, 1)))
            continue;
        // The whole character, which may be more than one byte of UTF-8.
        size_t end = at;
        std::string character = DecodeUtf8(digits, end) ? std::string(digits.substr(at, end - at))
                                                        : "byte " + std::to_string(uint8_t(digits[at]));
        Fail("\"" + character + "\" in column " + std::to_string(digits.data() + at - line_.data() + 1) +
             " is not a hexadecimal digit");
    }
}

std::vector<unsigned> UnifontLines::HexRows(std::string_view digits, size_t digitsPerRow) const
{
    std::vector<unsigned> rows;
    for (size_t row = 0; row < CellHeight; ++row) {
        // With two digits per row, row 3 takes digits 6 and 7.
        std::optional<uint32_t> bits = HexValue(digits.substr(row * digitsPerRow, digitsPerRow));
        if (!bits)
            Fail("\"" + std::string(digits) + "\" is not hexadecimal glyph rows");
        rows.push_back(*bits);
    }
    return rows;
}

void UnifontLines::Add(std::vector<NamedGlyph>& glyphs, char32_t character, size_t width, const GlyphLines& glyph) const
{
    glyphs.push_back({{character}, glyph, std::string()});
    if (width != CellWidth)
        glyphs.back().unfit = "line " + std::to_string(glyphLine_) + ": " + UnicodeName(character) + " is " +
                              std::to_string(width) + " pixels wide";
}

void UnifontLines::Fail(const std::string& message) const
{
    throw FontError("line " + std::to_string(number_) + ": " + message);
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

FontRead PlaceUnifontGlyphs(const std::vector<NamedGlyph>& glyphs, const CodePage& page)
{
    FontRead read = PlaceNamedGlyphs(glyphs, page);
    if (read.font.present.none())
        throw FontError("no glyph of the file is a character of code page " + std::to_string(page.Number()));
    return read;
}

std::string UnifontNumber(char32_t character)
{
    char number[16];
    std::snprintf(number, sizeof number, "%04X:", unsigned(character));
    return number;
}

}  // namespace fonts
