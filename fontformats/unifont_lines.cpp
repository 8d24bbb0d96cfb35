#include "unifont_lines.h"

#include "hex_digits.h"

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
    at_ = end + 1;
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
    if (*character > 0x10FFFF)
        Fail("\"" + std::string(number) + "\" is beyond the last Unicode character, 10FFFF");
    return char32_t(*character);
}

std::vector<unsigned> UnifontLines::HexRows(std::string_view digits, size_t digitsPerRow) const
{
    std::vector<unsigned> rows;
    for (size_t row = 0; row < CellHeight; ++row) {
        std::optional<uint32_t> bits = HexValue(digits.substr(row * digitsPerRow, digitsPerRow));
        if (!bits)
            Fail("\"" + std::string(digits) + "\" is not hexadecimal glyph rows");
        rows.push_back(*bits);
    }
    return rows;
}

void UnifontLines::Fail(const std::string& message) const
{
    throw FontError("line " + std::to_string(number_) + ": " + message);
}

}  // namespace fonts
