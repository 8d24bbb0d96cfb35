// GNU Unifont's hex form, which GRUB and Unifont's tools read: one line a
// glyph, "0041:" and its rows as hexadecimal digits, two a row for a glyph 8
// pixels wide (four for 16), lines sorted by character. Glyphs of characters
// outside code page 437 are passed over, so that all of unifont.hex can be a
// source; those inside must be 8 x 16.
#include <cstdio>
#include <string_view>

#include "font_formats.h"
#include "unicode_map.h"
#include "unifont_lines.h"

namespace fonts {

FontSet ReadHex(std::span<const uint8_t> bytes)
{
    UnifontLines lines(bytes);
    FontSet font;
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
        lines.Keep(font, character, digits.size() / 4, glyph);
    }
    CheckSomeGlyphKept(font);
    return font;
}

std::vector<uint8_t> WriteHex(const FontSet& font)
{
    std::string text;
    for (const auto& [character, code] : CharactersInOrder()) {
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
