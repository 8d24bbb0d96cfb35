// The font as source code: the editor's Pascal typed constant (codes 33 to
// 255, written by the editor's own line functions) and a C array of all 256
// glyphs. The readers take the numbers of the declaration in order, so a
// constant that a programmer has reformatted still reads.
#include <cctype>
#include <cstring>
#include <optional>
#include <string_view>

#include "fontformats/font_formats.h"
#include "fontformats/identifiers.h"
#include "fontformats/pascal_format.h"

namespace fonts {

namespace {

// Font data goes to and from source text here. For reading, one scanner drops blanks and comments
// and hands out tokens in order; the readers check the frame around the numbers, collect the byte
// values, insist on the exact count and only then cut them into glyphs of CellHeight bytes.
// Writing goes straight from the glyphs to text once the identifier is checked. The scanner's
// position is the state that the reading steps share, so they must run in the declaration's order,
// and a step that refuses its token throws a FontError with a line number.
constexpr size_t CBytes = size_t(CodeCount) * CellHeight;  // 4096
static_assert(MaxFontNameLength <= PascalIdentifierCapacity, "the header line holds the longest name");

// Words, numbers and punctuation of Pascal or C, comments left out.
class SourceScanner {
public:
    // Decides which comment forms are skipped, whether "$" begins a number and ".." is one token,
    // and how ByteValue reads digits.
    enum class Language { Pascal,
                          C };

    // The bytes are copied, so the views that Next() returns point into the scanner's own text:
    // they outlast the caller's buffer but not the scanner.
    SourceScanner(std::span<const uint8_t> bytes, Language language)
        : text_(bytes.begin(), bytes.end()), language_(language)
    {
    }

    // The next token: a word (letters, digits, _), a number as written, or a
    // one-character symbol ("" at the end); ".." is one token in Pascal.
    std::string_view Next()
    {
        SkipBlanksAndComments();
        // At the end the position stays put and every further call returns "" again, so a loop
        // over tokens must test for it or it would never stop.
        if (at_ >= text_.size())
            return "";
        size_t start = at_;
        // Numbers take the same path as words, so 0x7Eu is one token, and 1..3568 splits into "1",
        // ".." and "3568" because a dot is no word character.
        if (IsWordCharacter(text_[at_]) || (language_ == Language::Pascal && text_[at_] == '$')) {
            ++at_;
            while (at_ < text_.size() && IsWordCharacter(text_[at_]))
                ++at_;
        } else if (language_ == Language::Pascal && text_.compare(at_, 2, "..") == 0) {
            at_ += 2;
        } else {
            ++at_;
        }
        return std::string_view(text_).substr(start, at_ - start);
    }

    [[noreturn]] void Fail(const std::string& message) const
    {
        throw FontError("line " + std::to_string(LineOf(at_)) + ": " + message);
    }

private:
    // The cast matters for bytes above 127: where char is signed they are negative, and isalnum is
    // undefined for such values.
    static bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    void SkipBlanksAndComments()
    {
        // Loops because blanks and comments may alternate; it returns only when neither stands at
        // the position. compare() accepts a position equal to the text's size, so the end of the
        // text needs no test of its own here.
        for (;;) {
            while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
                ++at_;
            if (text_.compare(at_, 2, "//") == 0) {
                SkipPast("\n");
            } else if (language_ == Language::Pascal && text_.compare(at_, 1, "{") == 0) {
                SkipPast("}");
            } else if (language_ == Language::Pascal && text_.compare(at_, 2, "(*") == 0) {
                SkipPast("*)");
            } else if (language_ == Language::C && text_.compare(at_, 2, "/*") == 0) {
                SkipPast("*/");
            } else {
                return;
            }
        }
    }

    void SkipPast(const char* end)
    {
        size_t found = text_.find(end, at_ + 1);
        // The position has not moved yet, so the message names the line where the comment begins,
        // not the last line of the file.
        if (found == std::string::npos)
            Fail("a comment that never ends");
        at_ = found + std::strlen(end);
    }

    int LineOf(size_t at) const
    {
        // Lines count from 1. Next() has already moved past its token when a caller fails, so the
        // line is the one on which that token ends.
        return 1 + int(std::count(text_.begin(), text_.begin() + long(std::min(at, text_.size())), '\n'));
    }

    std::string text_;
    Language language_;
    size_t at_ = 0;
};

// A byte value as the language writes numbers: Pascal decimal or $hex, C
// decimal, 0x hex or 0 octal.
std::optional<unsigned> ByteValue(std::string_view token, SourceScanner::Language language)
{
    // C's integer suffixes (0x00u, 255UL) change the type, not the value.
    if (language == SourceScanner::Language::C) {
        // No hex digit is a u or an l, so cutting at the last other character never eats into the
        // number. A token of suffix letters alone gives npos + 1, which is 0, and ends up empty
        // and refused below.
        size_t suffix = token.find_last_not_of("uUlL") + 1;
        std::string lower;
        for (char c : token.substr(suffix))
            lower += char(std::tolower(static_cast<unsigned char>(c)));
        // A suffix outside this list, such as uu, stays on the token, and its letters then fail as
        // digits.
        for (std::string_view legal : {"u", "l", "ul", "lu", "ll", "ull", "llu"})
            if (lower == legal)
                token = token.substr(0, suffix);
    }
    int base = 10;
    size_t start = 0;
    if (language == SourceScanner::Language::Pascal && token.starts_with("$")) {
        base = 16;
        start = 1;
    } else if (language == SourceScanner::Language::C && (token.starts_with("0x") || token.starts_with("0X"))) {
        base = 16;
        // A lone 0 stays decimal. 010 is octal and gives 8, while 08 is refused, as 8 is no octal
        // digit.
        start = 2;
    } else if (language == SourceScanner::Language::C && token.size() > 1 && token[0] == '0') {
        base = 8;
        start = 1;
    }
    if (start == token.size())
        return std::nullopt;
    unsigned value = 0;
    for (size_t i = start; i < token.size(); ++i) {
        int digit = std::isdigit(static_cast<unsigned char>(token[i])) ? token[i] - '0'
                    : std::isxdigit(static_cast<unsigned char>(token[i]))
                        ? std::tolower(static_cast<unsigned char>(token[i])) - 'a' + 10
                        : 99;
        // 99 stands for no digit in any base; the same test refuses an "a" in a decimal number.
        if (digit >= base)
            return std::nullopt;
        value = value * unsigned(base) + unsigned(digit);
        // Tested after each digit, so a long run of digits cannot overflow the value and wrap back
        // into range.
        if (value > 255)
            return std::nullopt;
    }
    return value;
}

bool SameWord(std::string_view token, const char* word)
{
    if (token.size() != std::strlen(word))
        return false;
    // Only the token is lowered, so the word passed in must be in lower case. Pascal ignores case:
    // CONST and Const both match "const".
    for (size_t i = 0; i < token.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(token[i])) != word[i])
            return false;
    return true;
}

void Expect(SourceScanner& scanner, const char* word)
{
    std::string_view token = scanner.Next();
    if (!SameWord(token, word))
        scanner.Fail(std::string("\"") + word + "\" expected, \"" + std::string(token) + "\" found");
}

// Numbers separated by commas up to the closing symbol; in C the braces of
// the rows of a two-dimensional array may stand between them.
std::vector<uint8_t> ReadValues(SourceScanner& scanner, SourceScanner::Language language, std::string_view close)
{
    std::vector<uint8_t> values;
    int depth = 0;
    bool wantValue = true;
    for (;;) {
        std::string_view token = scanner.Next();
        if (token.empty())
            scanner.Fail("the file ends inside the array");
        // A C row's "}" is the same symbol as the array's own; only at depth 0 does it close the
        // array, so depth never falls below 0. A comma after the last value or row is accepted,
        // because wantValue is not tested here.
        if (token == close && depth == 0)
            break;
        if (language == SourceScanner::Language::C && token == "{") {
            ++depth;
        } else if (language == SourceScanner::Language::C && token == "}") {
            --depth;
            // A closed row counts as a value: a comma must follow before the next number.
            wantValue = false;
        } else if (token == ",") {
            if (wantValue)
                scanner.Fail("a comma without a value before it");
            wantValue = true;
        } else {
            std::optional<unsigned> value = ByteValue(token, language);
            if (!value)
                scanner.Fail("\"" + std::string(token) + "\" is not a byte value 0 to 255");
            if (!wantValue)
                scanner.Fail("a comma is missing before \"" + std::string(token) + "\"");
            values.push_back(uint8_t(*value));
            wantValue = false;
        }
        // Stops at value 4097 instead of collecting an endless list. The exact count is left to
        // the callers, as Pascal's array is shorter.
        if (values.size() > CBytes)
            scanner.Fail("more than " + std::to_string(CBytes) + " values");
    }
    return values;
}

FontSet GlyphsFrom(const std::vector<uint8_t>& values, int firstCode)
{
    FontSet font;
    for (int code = firstCode; code < CodeCount; ++code) {
        // Nothing is bounds-checked here: the callers must have made sure of CellHeight values for
        // each code from firstCode on. With firstCode 33, code 34 takes values 16 to 31. Codes
        // below firstCode are not marked present.
        std::copy_n(values.begin() + (code - firstCode) * CellHeight, CellHeight, font.glyphs[size_t(code)].begin());
        font.present.set(size_t(code));
    }
    return font;
}

}  // namespace

FontSet ReadPascal(std::span<const uint8_t> bytes)
{
    using Language = SourceScanner::Language;
    SourceScanner scanner(bytes, Language::Pascal);
    Expect(scanner, "const");
    // The editor writes whatever identifier was typed, blanks and all.
    for (std::string_view token = scanner.Next(); token != ":"; token = scanner.Next())
        if (token.empty())
            scanner.Fail("no \":\" after the constant's name");
    Expect(scanner, "array");
    Expect(scanner, "[");
    std::optional<unsigned> first = ByteValue(scanner.Next(), Language::Pascal);
    Expect(scanner, "..");
    std::string_view last = scanner.Next();
    // The upper bound is compared as text, since ByteValue refuses anything over 255. A missing or
    // unreadable first bound is an empty optional, which also differs from 1.
    if (first != 1u || last != std::to_string(FontFileBytes))
        scanner.Fail("the array is not [1..3568], the editor's 223 glyphs of codes 33 to 255");
    Expect(scanner, "]");
    Expect(scanner, "of");
    Expect(scanner, "byte");
    Expect(scanner, "=");
    Expect(scanner, "(");
    std::vector<uint8_t> values = ReadValues(scanner, Language::Pascal, ")");
    if (values.size() != FontFileBytes)
        scanner.Fail(std::to_string(values.size()) + " values; the array holds 3568");
    Expect(scanner, ";");
    return GlyphsFrom(values, FontFileFirstCode);
}

FontSet ReadCArray(std::span<const uint8_t> bytes)
{
    using Language = SourceScanner::Language;
    SourceScanner scanner(bytes, Language::C);
    for (std::string_view token = scanner.Next(); token != "="; token = scanner.Next())
        if (token.empty())
            scanner.Fail("no \"=\" of an array's initializer");
    // Everything before the "=", such as guard lines, type, name and dimensions, was passed over
    // unread; the count of values alone decides whether the array fits.
    Expect(scanner, "{");
    std::vector<uint8_t> values = ReadValues(scanner, Language::C, "}");
    if (values.size() != CBytes)
        scanner.Fail(std::to_string(values.size()) + " values; a font of 256 glyphs has 4096");
    return GlyphsFrom(values, 0);
}

std::vector<uint8_t> WritePascal(const FontSet& font, const std::string& identifier)
{
    CheckIdentifier(identifier, SourceLanguage::Pascal);
    std::vector<uint8_t> bytes;
    char line[PascalLineCapacity];
    // Each line is copied out at once, because the next format call reuses the same buffer.
    auto put = [&](uint16_t length) { bytes.insert(bytes.end(), line, line + length); };
    put(FormatPascalHeader(line, identifier.c_str()));
    for (int code = FontFileFirstCode; code < CodeCount; ++code) {
        // The present flags are not consulted: a code that the font lacks is written with whatever
        // its glyph holds.
        put(FormatPascalGlyphLine(line, int16_t(code), font.glyphs[size_t(code)].data()));
    }
    return bytes;
}

std::vector<uint8_t> WriteCArray(const FontSet& font, const std::string& identifier, bool header)
{
    CheckIdentifier(identifier, SourceLanguage::C);
    std::string text = "/* " + identifier +
                       ": 256 glyphs of 8 x 16 pixels in code page 437 order, 16 scan-line bytes each\n"
                       "   from the top down, bit 7 the leftmost pixel. */\n";
    // A header's array is static, each file that includes it has a copy of
    // its own, so that several files of a program may include it; the guard
    // lets one include it twice. A .c file is compiled once and linked.
    std::string guard;
    for (char c : identifier)
        guard += char(std::toupper(static_cast<unsigned char>(c)));
    guard += "_H";
    if (header)
        text += "#ifndef " + guard + "\n#define " + guard + "\n";
    text += std::string(header ? "static " : "") + "const unsigned char " + identifier + "[256][16] = {\n";
    static const char Hex[] = "0123456789ABCDEF";
    for (int code = 0; code < CodeCount; ++code) {
        text += "    {";
        for (int row = 0; row < CellHeight; ++row) {
            uint8_t value = font.glyphs[size_t(code)][size_t(row)];
            // High nibble first: 126 gives Hex[7] and Hex[14], so 0x7E. The std::string on the
            // left makes each + append a character.
            text += std::string(row ? ", " : "") + "0x" + Hex[value >> 4] + Hex[value & 15];
        }
        // The last row has no comma, and an extra blank keeps its code comment in the same column.
        text += code + 1 < CodeCount ? "},  /* " : "}   /* ";
        text += std::to_string(code) + " */\n";
    }
    text += "};\n";
    if (header)
        text += "#endif\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace fonts
