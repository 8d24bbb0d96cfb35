#include "tools/fontconv/conversion.h"

#include <bitset>
#include <cctype>
#include <string_view>

#include "tools/fontconv/dos_program.h"
#include "fontformats/identifiers.h"
#include "fontformats/utf8.h"

using namespace fonts;

namespace {

// A format named outright wins over the extension, so it also serves for a file whose extension
// misleads.
FontFormat FormatOf(const std::optional<FontFormat>& named, const std::string& file)
{
    if (named)
        return *named;
    if (file == "-")
        throw UsageError("- has no extension to tell its format; name one with --from or --to");
    std::optional<FontFormat> format = FormatOfFileName(file);
    if (!format)
        throw UsageError(file + ": the extension names no format; name one with --from or --to");
    return *format;
}

// A font the converter reads, its input or its base font, in any of the
// formats; a fault names the file.
FontRead ReadConverterInput(const std::string& file, FontFormat format, const ReadBytes& read, std::optional<int> codePage)
{
    try {
        std::vector<uint8_t> bytes = read();
        if (bytes.size() > MaxFileBytes)
            throw FontError("more than 16 MiB; no font is that large");
        if (IsGzipName(file))
            bytes = Gunzip(bytes);
        return ReadFont(format, bytes, codePage);
    } catch (const FontError& error) {
        throw FontError(file + ": " + error.what());
    }
}

// "0 to 32", "0 to 32, 127": the codes in ranges.
std::string CodeRanges(const std::bitset<CodeCount>& codes)
{
    std::string text;
    for (int code = 0; code < CodeCount; ++code) {
        if (!codes[size_t(code)])
            continue;
        int last = code;
        while (last + 1 < CodeCount && codes[size_t(last + 1)])
            ++last;
        text += (text.empty() ? "" : ", ") + std::to_string(code) + (last > code ? " to " + std::to_string(last) : "");
        // The loop's own step then goes on past the range. With codes 0 to 32 and 127 set, the
        // first range ends at 32 and the second is 127 alone.
        code = last;
    }
    return text;
}

// "code 7" or "codes 0 to 32".
std::string Codes(const std::bitset<CodeCount>& codes)
{
    return (codes.count() == 1 ? "code " : "codes ") + CodeRanges(codes);
}

// The codes that the output holds and the input lacks, from the base font;
// the line that says so, or nothing when none were missing.
std::string FillMissing(FontSet& font, FontFormat to, const ConversionRequest& request, int codePage)
{
    std::bitset<CodeCount> missing;
    for (int code = InfoOf(to).firstCode; code < CodeCount; ++code)
        missing[size_t(code)] = !font.present[size_t(code)];
    if (missing.none())
        return "";
    const BaseFont& base = request.base;
    std::string lacking = request.input + ": the output needs " + Codes(missing) + ", which the input lacks";
    if (!base.read)
        throw FontError(lacking);
    std::optional<FontFormat> baseFormat = base.format ? base.format : FormatOfFileName(base.file);
    if (!baseFormat)
        throw UsageError(base.file + ": the extension names no format, and a base font is read by its extension");
    FontSet baseFont;
    try {
        baseFont = ReadConverterInput(base.file, *baseFormat, base.read, codePage).font;
    } catch (const FontError& error) {
        if (base.given)
            throw;
        throw FontError(lacking + "; give a font that has them with --base FILE (" + base.described + error.what() + ")");
    }
    // A code that the code page gives no character (857's D5h) reads from
    // no font that names its glyphs by character, and one whose character
    // shows nothing (the soft hyphen) from few; the system's console font
    // lacks most letters of the other code pages. Such codes stay blank.
    std::bitset<CodeCount> noCharacter;
    for (int code = 0; code < CodeCount; ++code) {
        std::optional<char32_t> character = CodePageNumbered(codePage).CharacterOf(uint8_t(code));
        noCharacter[size_t(code)] = !base.given || !character || (code != 0 && ShowsNothing(*character));
    }
    std::bitset<CodeCount> blank = missing & ~baseFont.present & noCharacter;
    if ((missing & ~baseFont.present & ~blank).any())
        throw FontError(base.file + ": has no glyphs for " + Codes(missing & ~baseFont.present & ~blank) + " either");
    for (int code = 0; code < CodeCount; ++code)
        if (missing[size_t(code)] && !blank[size_t(code)])
            font.glyphs[size_t(code)] = baseFont.glyphs[size_t(code)];
    std::string line;
    if ((missing & ~blank).any())
        line = Codes(missing & ~blank) + " from " + base.described + base.file;
    if (blank.any())
        line += (line.empty() ? "" : "; ") + Codes(blank) +
                " blank, as neither the input nor the base has a glyph of code page " + std::to_string(codePage) +
                " there";
    line[0] = char(std::toupper(static_cast<unsigned char>(line[0])));
    return line;
}

// The line of the glyphs that the code page left out, or nothing.
std::string LeftOutLine(const FontRead& read)
{
    const LeftOut& left = read.leftOut;
    if (left.glyphs == 0)
        return "";
    std::string line = std::to_string(left.glyphs) + " of the font's glyphs " + (left.glyphs == 1 ? "is" : "are") +
                       " not in code page " + std::to_string(read.codePage) + "; ";
    if (left.keepsMost == 0)
        return line + "no code page that fontconv knows has " + (left.glyphs == 1 ? "it" : "them");
    return line + "--codepage " + std::to_string(left.keepsMost) + " keeps " +
           (left.kept == left.glyphs ? (left.glyphs == 1 ? std::string("it") : "all of them")
                                     : std::to_string(left.kept) + " of them");
}

// The output file's name without its folder, its ".gz" and its extension
// ("fonts/My Font.ttf.gz" gives "My Font"); standard output's is "".
std::string FileStem(const std::string& path)
{
    if (path == "-")
        return "";
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (IsGzipName(name))
        name.resize(name.size() - 3);
    return name.substr(0, name.rfind('.'));
}

// The identifier of Pascal or C from the output file's name:
// "fonts/My-font.pas" gives "My_font", its part before the first dot with
// each character other than a letter or digit made "_". A name that starts
// with a digit gets "Font" before it ("8x16.c": "Font8x16"), one that the
// language keeps "Font_" ("int.c": "Font_int"); standard output's is "Font".
std::string IdentifierFromFile(const std::string& path, SourceLanguage language)
{
    std::string name = FileStem(path);
    name = name.substr(0, name.find('.'));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        name = "Font" + name;
    if (!ReservedUse(name, language).empty())
        name = "Font_" + name;
    return name;
}

// The family of BDF and TrueType from the output file's name, as the user
// wrote it ("über font.ttf" gives "über font"): only a byte that is no UTF-8
// and a control character become "_"; standard output's is "Font".
std::string FamilyFromFile(const std::string& path)
{
    std::string stem = FileStem(path), family;
    for (size_t at = 0; at < stem.size();) {
        size_t start = at;
        std::optional<char32_t> character = DecodeUtf8(stem, at);
        if (!character || *character < 0x20 || (*character >= 0x7F && *character < 0xA0)) {
            family += '_';
            at = start + 1;
        } else {
            family += stem.substr(start, at - start);
        }
    }
    return family.empty() ? "Font" : family;
}

// SOURCE_DATE_EPOCH's seconds: a whole number, as reproducible builds
// define it, up to the end of the year 9999.
int64_t SourceDate(const std::string& value)
{
    if (value.empty() || value.size() > 12 || value.find_first_not_of("0123456789") != std::string::npos ||
        std::stoll(value) > 253402300799)
        throw UsageError("SOURCE_DATE_EPOCH=" + value + " is no whole number of seconds since 1970");
    return std::stoll(value);
}

// "font.h", "FONT.H.gz": a C header, which several files may include.
bool IsHeaderName(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (IsGzipName(name))
        name.resize(name.size() - 3);
    return name.size() > 2 && (name.ends_with(".h") || name.ends_with(".H"));
}

// DOS runs a .COM program only under an 8.3 name that ends in .COM, and a
// device's name is never a file's, whatever the extension.
void CheckDosProgramName(const std::string& path)
{
    if (path == "-")
        return;
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (IsGzipName(name))
        name.resize(name.size() - 3);
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    size_t dot = name.rfind('.');
    std::string base = name.substr(0, dot);
    bool valid = !base.empty() && base.size() <= 8 && dot != std::string::npos && name.substr(dot) == ".COM";
    for (char c : base)
        valid = valid && (std::isalnum(static_cast<unsigned char>(c)) || std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos);
    if (!valid)
        throw UsageError(path + ": DOS runs a program only under an 8.3 name ending in .COM (such as MYFONT.COM)");
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CLOCK$", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "LPT4"})
        if (base == device)
            throw UsageError(path + ": " + base + " is the name of a DOS device, which DOS would open instead of the program");
}

}  // namespace

std::string UsageLine(const UsageError& error)
{
    return std::string(error.what()) + " (fontconv --help tells the usage)";
}

void CheckCodePage(long number)
{
    if (!IsCodePage(int(number)) || number != int(number))
        throw UsageError("--codepage takes one of the code pages " + CodePageList());
}

void CheckScale(long scale)
{
    if (scale < 1 || scale > 32)
        throw UsageError("--scale takes a whole number from 1 to 32");
}

ConversionResult Convert(const ConversionRequest& request)
{
    if (request.scale)
        CheckScale(*request.scale);
    if (request.codePage)
        CheckCodePage(*request.codePage);
    FontFormat from = FormatOf(request.from, request.input);
    FontFormat to = FormatOf(request.to, request.output);
    if (request.scale && to != FontFormat::PngSheet)
        throw UsageError("--scale is for a PNG sheet only");
    std::optional<SourceLanguage> language;
    if (to == FontFormat::Pascal || to == FontFormat::CArray)
        language = to == FontFormat::Pascal ? SourceLanguage::Pascal : SourceLanguage::C;
    WriteOptions write;
    write.name = request.name.value_or(language ? IdentifierFromFile(request.output, *language)
                                                : FamilyFromFile(request.output));
    write.scale = request.scale.value_or(1);
    write.header = to == FontFormat::CArray && IsHeaderName(request.output);
    if (to == FontFormat::TrueType && request.sourceDateEpoch)
        write.created = SourceDate(*request.sourceDateEpoch);
    if (to == FontFormat::Bdf || to == FontFormat::TrueType || language) {
        try {
            if (language)
                CheckIdentifier(write.name, *language);
            else
                CheckFamilyName(write.name);
        } catch (const FontError& error) {
            throw UsageError(request.name ? std::string("--name: ") + error.what()
                                          : request.output + ": the file's name is too long for a font name; give one with --name");
        }
    }
    if (to == FontFormat::DosProgram)
        CheckDosProgramName(request.output);
    FontRead read = ReadConverterInput(request.input, from, request.readInput, request.codePage);
    ConversionResult result;
    result.codePage = read.codePage;
    write.codePage = read.codePage;
    std::string filled = FillMissing(read.font, to, request, read.codePage), leftOut = LeftOutLine(read);
    result.note = filled + (filled.empty() || leftOut.empty() ? "" : "; ") + leftOut;
    try {
        result.bytes = to == FontFormat::DosProgram ? WriteDosProgram(read.font) : WriteFont(to, read.font, write);
        if (IsGzipName(request.output))
            result.bytes = Gzip(result.bytes);
    } catch (const FontError& error) {
        throw FontError(request.output + ": " + error.what());
    }
    return result;
}
