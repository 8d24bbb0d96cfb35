// The hexdraw drawing of Unifont's tools: each glyph as its character's
// number and 16 rows of "-" (clear) and "#" (set), a tab before each row and
// an empty line after the glyph, so that a font can be edited in any text
// editor and its changes read line by line in a diff.
//
//     0041:	--------
//     	--------
//     	---##---
//     	...
#include <string_view>

#include "fontformats/font_formats.h"
#include "fontformats/unifont_lines.h"

namespace fonts {

namespace {

// One row of the drawing: its pixels, leftmost in the top bit.
unsigned DrawnRow(const UnifontLines& lines, std::string_view row, size_t width)
{
    if (row.size() != width)
        lines.Fail("a row of " + std::to_string(row.size()) + " pixels in a glyph " + std::to_string(width) +
                   " wide");
    unsigned bits = 0;
    for (char c : row) {
        if (c != '-' && c != '#')
            lines.Fail("\"" + std::string(row) + "\" is not a row of - and #");
        bits = bits << 1 | (c == '#');
    }
    return bits;
}

}  // namespace

FontRead ReadDraw(std::span<const uint8_t> bytes, const CodePage& page)
{
    UnifontLines lines(bytes);
    std::vector<NamedGlyph> glyphs;
    while (lines.Next()) {
        std::string_view first;
        char32_t character = lines.Begin(first, "a glyph must begin with its character, as \"0041:\"");
        first = TrimBlanks(first);
        size_t width = first.size();
        if (width != 8 && width != 16 && width != 24 && width != 32)
            lines.Fail("a glyph of " + std::to_string(width) + " columns; glyphs are 8, 16, 24 or 32 wide");
        GlyphLines glyph{};
        for (int row = 0; row < CellHeight; ++row) {
            if (row > 0 && !lines.NextInGlyph())
                throw FontError("the file ends inside the glyph of " + UnicodeName(character));
            unsigned bits = DrawnRow(lines, row == 0 ? first : TrimBlanks(lines.Line()), width);
            glyph[size_t(row)] = uint8_t(bits);
        }
        lines.Add(glyphs, character, width, glyph);
    }
    return PlaceUnifontGlyphs(glyphs, page);
}

std::vector<uint8_t> WriteDraw(const FontSet& font, const CodePage& page)
{
    std::string text;
    for (const auto& [character, code] : page.CharactersInOrder()) {
        text += UnifontNumber(character);
        for (uint8_t row : font.glyphs[code]) {
            text += '\t';
            for (int bit = 7; bit >= 0; --bit)
                text += (row >> bit & 1) ? '#' : '-';
            text += '\n';
        }
        text += '\n';
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace fonts
