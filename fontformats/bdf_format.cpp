// The X11 bitmap font source: text, one glyph after another, each named by
// its encoding in the font's character set (its CHARSET_REGISTRY and
// CHARSET_ENCODING, or the last two fields of its name; Unicode when it names
// none) with its own box inside the font's. Glyphs of characters outside the
// code page are passed over, so a font box wider than 8 pixels is read when
// the glyphs that the code page needs fit in 8 x 16. The writer gives every
// glyph the whole 8 x 16 cell, the baseline under scan line 12 as the VGA
// fonts draw their letters, and encodes it by its code in the code page
// (CHARSET_REGISTRY "IBM", CHARSET_ENCODING "CP850", as X11 names them).
#include <charconv>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include "fontformats/bdf_charset.h"
#include "fontformats/font_formats.h"
#include "fontformats/hex_digits.h"
#include "fontformats/named_glyphs.h"
#include "fontformats/utf8.h"

namespace fonts {

namespace {

constexpr int Ascent = ScanLinesAboveBaseline;
constexpr int Descent = CellHeight - Ascent;

// The file as lines of blank-separated words.
class BdfLines {
public:
    explicit BdfLines(std::span<const uint8_t> bytes) : text_(bytes.begin(), bytes.end()) {}

    // The next line that is not empty; false at the end of the file.
    bool Next()
    {
        while (at_ < text_.size()) {
            size_t end = text_.find('\n', at_);
            if (end == std::string::npos)
                end = text_.size();
            words_.clear();
            for (size_t i = at_; i < end;) {
                while (i < end && IsBlank(text_[i]))
                    ++i;
                size_t start = i;
                while (i < end && !IsBlank(text_[i]))
                    ++i;
                if (i > start)
                    words_.push_back(std::string_view(text_).substr(start, i - start));
            }
            cut_ = end == text_.size();
            at_ = end + 1;
            ++number_;
            if (!words_.empty())
                return true;
        }
        return false;
    }

    std::string_view Keyword() const { return words_[0]; }
    std::string_view LastWord() const { return words_.back(); }

    // A property's string value without its quotes.
    std::string Text(size_t i) const
    {
        if (i >= words_.size())
            Fail(std::string(Keyword()) + " lacks its value");
        std::string_view word = words_[i];
        if (word.size() >= 2 && word.front() == '"' && word.back() == '"')
            word = word.substr(1, word.size() - 2);
        return std::string(word);
    }

    // The integer in word i, or a FontError that names the line.
    int Integer(size_t i) const
    {
        if (i >= words_.size())
            Fail(std::string(Keyword()) + " lacks a number");
        int value = 0;
        std::string_view word = words_[i];
        auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size())
            Fail("\"" + std::string(word) + "\" is not a number");
        return value;
    }

    int Number() const { return number_; }
    // The line is the file's last and ends without a line break: the file
    // was cut there.
    bool Cut() const { return cut_; }

    [[noreturn]] void Fail(const std::string& message) const
    {
        throw FontError("line " + std::to_string(number_) + ": " + message);
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

    std::string text_;
    size_t at_ = 0;
    int number_ = 0;
    bool cut_ = false;
    std::vector<std::string_view> words_;
};

// Widths, heights and offsets in pixels; wide enough that no sum of two
// numbers of a file overflows.
struct Box {
    int64_t width, height, x, y;
};

Box ReadBox(const BdfLines& lines)
{
    Box box{lines.Integer(1), lines.Integer(2), lines.Integer(3), lines.Integer(4)};
    if (box.width < 0 || box.height < 0)
        lines.Fail("a box of negative size");
    return box;
}

// A glyph between STARTCHAR and ENDCHAR: its encoding and its pixels in the
// font's cell, or why they do not fit it.
struct BdfGlyph {
    long encoding = 0;
    GlyphLines lines{};
    std::string unfit;
};

// STARTCHAR to ENDCHAR; the bitmap is read only where wanted(encoding) says
// that the code page needs the glyph.
template <typename Wanted>
BdfGlyph ReadChar(BdfLines& lines, const Box& cell, const Wanted& wanted)
{
    std::optional<int> encoding;
    std::optional<Box> box;
    for (;;) {
        if (!lines.Next())
            throw FontError("the file ends inside a glyph");
        std::string_view keyword = lines.Keyword();
        if (keyword == "ENCODING")
            encoding = lines.Integer(1);
        else if (keyword == "BBX")
            box = ReadBox(lines);
        else if (keyword == "BITMAP")
            break;
        else if (keyword == "ENDCHAR" || keyword == "STARTCHAR" || keyword == "ENDFONT")
            lines.Fail(std::string(keyword) + " before the glyph's BITMAP");
    }
    if (!encoding)
        lines.Fail("a glyph without ENCODING");
    if (!box)
        lines.Fail("a glyph without BBX");
    BdfGlyph glyph;
    glyph.encoding = *encoding;
    // The glyph's box in the cell's pixels: left column, top row.
    int64_t left = box->x - cell.x;
    int64_t top = (cell.y + cell.height) - (box->y + box->height);
    if (left < 0 || top < 0 || left + box->width > CellWidth || top + box->height > CellHeight)
        glyph.unfit = "line " + std::to_string(lines.Number()) + ": glyph " + std::to_string(*encoding) +
                      " lies outside the font's 8 x 16 box";
    if (!glyph.unfit.empty() || !wanted(*encoding)) {
        for (;;) {
            if (!lines.Next())
                throw FontError("the file ends inside a glyph");
            if (lines.Keyword() == "ENDCHAR")
                return glyph;
            if (lines.Keyword() == "STARTCHAR" || lines.Keyword() == "ENDFONT")
                lines.Fail(std::string(lines.Keyword()) + " inside the bitmap of glyph " + std::to_string(*encoding));
        }
    }
    size_t digits = size_t(box->width + 7) / 8 * 2;
    for (int row = 0; row < box->height; ++row) {
        if (!lines.Next())
            throw FontError("the file ends inside a glyph");
        if (lines.Keyword() == "ENDCHAR")
            lines.Fail("glyph " + std::to_string(*encoding) + " has fewer bitmap rows than its box");
        std::string_view hex = lines.Keyword();
        if (hex.size() < digits && lines.Cut())
            throw FontError("the file ends inside a glyph");
        if (hex.size() < digits)
            lines.Fail("a bitmap row shorter than the glyph's box");
        std::optional<uint32_t> bits = HexValue(hex.substr(0, digits));
        if (!bits)
            lines.Fail("\"" + std::string(hex) + "\" is not a hexadecimal bitmap row");
        // Bits past the box's width are padding; the row's first pixel is
        // the top bit of its first byte.
        unsigned rowBits = digits == 0 ? 0 : *bits >> (digits * 4 - size_t(box->width));
        glyph.lines[size_t(top + row)] = uint8_t(rowBits << (CellWidth - box->width - left));
    }
    if (!lines.Next())
        throw FontError("the file ends inside a glyph");
    if (lines.Keyword() != "ENDCHAR")
        lines.Fail("glyph " + std::to_string(*encoding) + " has more bitmap rows than its box");
    return glyph;
}

// "-misc-fixed-medium-r-normal--16-160-75-75-c-80-koi8-r": the last two
// fields of the name, or nothing for a name that is no X11 font name.
std::pair<std::string, std::string> CharsetOfName(std::string_view name)
{
    size_t last = name.rfind('-');
    if (!name.starts_with("-") || last == 0)
        return {};
    size_t before = name.rfind('-', last - 1);
    return {std::string(name.substr(before + 1, last - before - 1)), std::string(name.substr(last + 1))};
}

// The family as the field of an X11 font name (XLFD) holds it: printable
// ASCII without the name's "-" and the "?", "*", "," and quote that
// patterns and lists give a meaning; any other character becomes "_".
std::string XlfdField(const std::string& family)
{
    std::string field;
    for (size_t at = 0; at < family.size();) {
        std::optional<char32_t> decoded = DecodeUtf8(family, at);
        if (!decoded)
            ++at;  // not after CheckFamilyName
        char32_t c = decoded.value_or(U'_');
        field += c >= ' ' && c <= '~' && std::string_view("-?*,\"").find(char(c)) == std::string_view::npos ? char(c) : '_';
    }
    return field;
}

// A BDF string property: a quote inside it is written twice.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

FontRead ReadBdf(std::span<const uint8_t> bytes, const CodePage& page)
{
    BdfLines lines(bytes);
    if (!lines.Next() || lines.Keyword() != "STARTFONT")
        throw FontError("not a BDF font (it does not begin with STARTFONT)");
    std::optional<Box> cell;
    std::pair<std::string, std::string> named = {"ISO10646", "1"};
    std::optional<std::string> registry, encoding;
    std::optional<BdfCharset> charset;
    // A font in the code page asked for is read by its codes; any other by
    // its glyphs' characters.
    FontRead read;
    read.codePage = page.Number();
    std::vector<NamedGlyph> glyphs;
    for (;;) {
        if (!lines.Next())
            throw FontError("the file ends before ENDFONT");
        std::string_view keyword = lines.Keyword();
        if (keyword == "ENDFONT")
            break;
        if (keyword == "FONTBOUNDINGBOX") {
            cell = ReadBox(lines);
            if (cell->width < CellWidth)
                lines.Fail("cell width " + std::to_string(cell->width) + "; only 8 x 16 cells can be converted");
            if (cell->height != CellHeight)
                lines.Fail("cell height " + std::to_string(cell->height) + "; only 8 x 16 cells can be converted");
        } else if (keyword == "FONT") {
            std::pair<std::string, std::string> ofName = CharsetOfName(lines.LastWord());
            if (!ofName.first.empty())
                named = ofName;
        } else if (keyword == "CHARSET_REGISTRY") {
            registry = lines.Text(1);
        } else if (keyword == "CHARSET_ENCODING") {
            encoding = lines.Text(1);
        } else if (keyword == "STARTCHAR") {
            if (!cell)
                lines.Fail("a glyph before FONTBOUNDINGBOX");
            // The properties come before the glyphs.
            if (!charset)
                charset = registry || encoding ? CharsetNamed(registry.value_or(""), encoding.value_or(""))
                                               : CharsetNamed(named.first, named.second);
            if (charset->codePage == page.Number()) {
                BdfGlyph glyph = ReadChar(lines, *cell, [&](long code) { return code >= 0 && code < CodeCount; });
                if (glyph.encoding < 0 || glyph.encoding >= CodeCount || read.font.present[size_t(glyph.encoding)])
                    continue;
                if (!glyph.unfit.empty())
                    throw FontError(glyph.unfit + "; only 8 x 16 glyphs can be converted");
                read.font.glyphs[size_t(glyph.encoding)] = glyph.lines;
                read.font.present.set(size_t(glyph.encoding));
                continue;
            }
            auto wanted = [&](long code) {
                std::optional<char32_t> character = CharacterOfEncoding(*charset, code);
                return character && !page.CodesOf(*character).empty();
            };
            BdfGlyph glyph = ReadChar(lines, *cell, wanted);
            std::optional<char32_t> character = CharacterOfEncoding(*charset, glyph.encoding);
            if (character)
                glyphs.push_back({{*character}, glyph.lines, glyph.unfit});
        }
    }
    if (!glyphs.empty())
        read = PlaceNamedGlyphs(glyphs, page);
    if (read.font.present.none())
        throw FontError("no glyph of the font is a character of code page " + std::to_string(page.Number()));
    return read;
}

std::vector<uint8_t> WriteBdf(const FontSet& font, const std::string& family, const CodePage& page)
{
    CheckFamilyName(family);
    const std::string encodingName = "CP" + std::to_string(page.Number());
    std::ostringstream out;
    out << "STARTFONT 2.1\n"
        << "FONT -fontconv-" << XlfdField(family) << "-Medium-R-Normal--16-160-72-72-C-80-IBM-" << encodingName << "\n"
        << "SIZE 16 72 72\n"
        << "FONTBOUNDINGBOX 8 16 0 " << -Descent << "\n"
        << "STARTPROPERTIES 17\n"
        << "FOUNDRY \"fontconv\"\n"
        << "FAMILY_NAME " << Quoted(family) << "\n"
        << "WEIGHT_NAME \"Medium\"\n"
        << "SLANT \"R\"\n"
        << "SETWIDTH_NAME \"Normal\"\n"
        << "ADD_STYLE_NAME \"\"\n"
        << "PIXEL_SIZE 16\n"
        << "POINT_SIZE 160\n"
        << "RESOLUTION_X 72\n"
        << "RESOLUTION_Y 72\n"
        << "SPACING \"C\"\n"
        << "AVERAGE_WIDTH 80\n"
        << "CHARSET_REGISTRY \"IBM\"\n"
        << "CHARSET_ENCODING \"" << encodingName << "\"\n"
        << "FONT_ASCENT " << Ascent << "\n"
        << "FONT_DESCENT " << Descent << "\n"
        << "DEFAULT_CHAR 0\n"
        << "ENDPROPERTIES\n"
        << "CHARS " << CodeCount << "\n";
    static const char Hex[] = "0123456789ABCDEF";
    for (int code = 0; code < CodeCount; ++code) {
        // Glyphs are named by their character, as Adobe's glyph names do
        // ("uni263A"), a code without one by the code.
        std::optional<char32_t> character = page.CharacterOf(uint8_t(code));
        std::string name = character ? "uni" + UnicodeName(*character).substr(2) : "code" + std::to_string(code);
        out << "STARTCHAR " << name << "\n"
            << "ENCODING " << code << "\n"
            << "SWIDTH 500 0\n"
            << "DWIDTH 8 0\n"
            << "BBX 8 16 0 " << -Descent << "\n"
            << "BITMAP\n";
        for (uint8_t line : font.glyphs[size_t(code)])
            out << Hex[line >> 4] << Hex[line & 15] << "\n";
        out << "ENDCHAR\n";
    }
    out << "ENDFONT\n";
    std::string text = out.str();
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace fonts
