// GNU Unifont's hex form, which GRUB and Unifont's tools read: one line a
// glyph, "0041:" and its rows as hexadecimal digits, two a row for a glyph 8
// pixels wide (four for 16), lines sorted by character. Glyphs of characters
// outside the code page are passed over, so that all of unifont.hex can be a
// source; those inside must be 8 x 16. A character that the page shows at
// two codes is written once, from its own code (code_pages.h).
#include <cstdio>
#include <string_view>

#include "fontformats/font_formats.h"
#include "fontformats/unifont_lines.h"

namespace fonts {

FontRead ReadHex(std::span<const uint8_t> bytes, const CodePage& page)
{
    UnifontLines lines(bytes);
    std::vector<NamedGlyph> glyphs;
    while (lines.Next()) {
        std::string_view digits;
        char32_t character =
            lines.Begin(digits, "a line must be a character's number, a colon and the glyph's rows, as \"0041:00...\"");
        digits = TrimBlanks(digits);
        lines.CheckHexDigits(digits);
        if (digits.empty() || digits.size() % 32 != 0 || digits.size() > 128)
            lines.Fail(std::to_string(digits.size()) +
                       " digits of glyph rows; a glyph 16 rows high has 32, 64, 96 or 128 of them");
        std::vector<unsigned> rowBits = lines.HexRows(digits, digits.size() / CellHeight);
        GlyphLines glyph{};
        for (int row = 0; row < CellHeight; ++row)
            glyph[size_t(row)] = uint8_t(rowBits[size_t(row)]);
        lines.Add(glyphs, character, digits.size() / 4, glyph);
    }
    return PlaceUnifontGlyphs(glyphs, page);
}

std::vector<uint8_t> WriteHex(const FontSet& font, const CodePage& page)
{
    std::string text;
    for (const auto& [character, code] : page.CharactersInOrder()) {
        text += UnifontNumber(character);
        for (uint8_t row : font.glyphs[code]) {
            char digits[4];
            std::snprintf(digits, sizeof digits, "%02X", row);
            text += digits;
        }
        text += '\n';
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace fonts
