// The lines of Unifont's text forms (hex and hexdraw): a glyph begins with
// its character's number in hexadecimal and a colon. Errors name the line.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "font_set.h"

namespace fonts {

class UnifontLines {
public:
    explicit UnifontLines(std::span<const uint8_t> bytes);

    bool Next();         // the next line that is not empty; false at the end
    bool NextInGlyph();  // the line after this one, whatever it holds
    std::string_view Line() const { return line_; }

    // A glyph's first line: the character before its colon, and in rest what
    // follows the colon; a line without one fails with noColon.
    char32_t Begin(std::string_view& rest, const std::string& noColon) const;
    // Fails, naming the character and its column, unless every character of
    // digits (a part of the line) is a hexadecimal digit.
    void CheckHexDigits(std::string_view digits) const;
    // Rows of 16 glyph rows, digitsPerRow hexadecimal digits each.
    std::vector<unsigned> HexRows(std::string_view digits, size_t digitsPerRow) const;

    // A glyph read: into font when it is the first of a character of code
    // page 437, which must be 8 wide; others are passed over, so that all of
    // unifont.hex can be a source.
    void Keep(FontSet& font, char32_t character, size_t width, const GlyphLines& glyph) const;

    [[noreturn]] void Fail(const std::string& message) const;

private:
    bool Read();
    // "0041" or "1F600": four to six hexadecimal digits, at most U+10FFFF.
    char32_t Character(std::string_view number) const;

    std::string text_;
    size_t at_ = 0;
    int number_ = 0;
    std::string_view line_;
};

// text without the blanks (spaces and tabs) at either end, which an editor
// may leave.
std::string_view TrimBlanks(std::string_view text);

// A font that kept none of the file's glyphs is refused.
void CheckSomeGlyphKept(const FontSet& font);

// "0041:", which begins a glyph of both forms.
std::string UnifontNumber(char32_t character);

}  // namespace fonts
