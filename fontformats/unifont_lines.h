// The lines of Unifont's text forms (hex and hexdraw): a glyph begins with
// its character's number in hexadecimal and a colon. Errors name the line.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fontformats/font_set.h"
#include "fontformats/named_glyphs.h"

namespace fonts {

class UnifontLines {
public:
    explicit UnifontLines(std::span<const uint8_t> bytes);

    bool Next();         // the next line that is not empty; false at the end
    bool NextInGlyph();  // the line after this one, whatever it holds
    std::string_view Line() const { return line_; }

    // A glyph's first line: the character before its colon, and in rest what
    // follows the colon; a line without one fails with noColon.
    char32_t Begin(std::string_view& rest, const std::string& noColon);
    // Fails, naming the character and its column, unless every character of
    // digits (a part of the line) is a hexadecimal digit.
    void CheckHexDigits(std::string_view digits) const;
    // Rows of 16 glyph rows, digitsPerRow hexadecimal digits each.
    std::vector<unsigned> HexRows(std::string_view digits, size_t digitsPerRow) const;

    // A glyph read, of the character and width given, with the number of its
    // first line for a refusal: PlaceNamedGlyphs passes over those that the code
    // page lacks, whatever their width, so that all of unifont.hex can be a
    // source.
    void Add(std::vector<NamedGlyph>& glyphs, char32_t character, size_t width, const GlyphLines& glyph) const;

    [[noreturn]] void Fail(const std::string& message) const;

private:
    bool Read();
    // "0041" or "1F600": four to six hexadecimal digits, at most U+10FFFF.
    char32_t Character(std::string_view number) const;

    std::string text_;
    size_t at_ = 0;
    int number_ = 0;
    int glyphLine_ = 0;  // the line of the last Begin
    std::string_view line_;
};

// text without the blanks (spaces and tabs) at either end, which an editor
// may leave.
std::string_view TrimBlanks(std::string_view text);

// The glyphs placed in the code page; a font that kept none of them is refused.
FontRead PlaceUnifontGlyphs(const std::vector<NamedGlyph>& glyphs, const CodePage& page);

// "0041:", which begins a glyph of both forms.
std::string UnifontNumber(char32_t character);

}  // namespace fonts
