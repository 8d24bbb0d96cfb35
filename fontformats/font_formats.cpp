#include "font_formats.h"

#include <algorithm>
#include <cctype>

#include "utf8.h"

namespace fonts {

namespace {

struct NamedFormat {
    const char* name;
    FontFormat format;
};

// Option names first, then the extensions that are not also a name.
constexpr NamedFormat Names[] = {
    {"fnt", FontFormat::EditorFile},
    {"raw", FontFormat::Raw},
    {"psf1", FontFormat::Psf1},
    {"psf2", FontFormat::Psf2},
    {"bdf", FontFormat::Bdf},
    {"png", FontFormat::PngSheet},
    {"pascal", FontFormat::Pascal},
    {"c", FontFormat::CArray},
    {"ttf", FontFormat::TrueType},
    {"hex", FontFormat::UnifontHex},
    {"draw", FontFormat::Hexdraw},
    {"com", FontFormat::DosProgram},
    {"cpi", FontFormat::Cpi},
};

constexpr NamedFormat Extensions[] = {
    {"fnt", FontFormat::EditorFile},
    {"f16", FontFormat::Raw},
    {"bin", FontFormat::Raw},
    {"psf", FontFormat::Psf2},
    {"psfu", FontFormat::Psf2},
    {"bdf", FontFormat::Bdf},
    {"png", FontFormat::PngSheet},
    {"pas", FontFormat::Pascal},
    {"c", FontFormat::CArray},
    {"h", FontFormat::CArray},
    {"ttf", FontFormat::TrueType},
    {"hex", FontFormat::UnifontHex},
    {"draw", FontFormat::Hexdraw},
    {"txt", FontFormat::Hexdraw},
    {"com", FontFormat::DosProgram},
    {"cpi", FontFormat::Cpi},
    {"cp", FontFormat::Cpi},
};

// Other names that --from and --to take: psf, as the extension, is PSF 2.
constexpr NamedFormat OtherNames[] = {
    {"psf", FontFormat::Psf2},
};

// The byte-order mark that some editors put before a UTF-8 text, which none
// of the text formats gives a meaning; the readers see the text after it.
std::span<const uint8_t> WithoutByteOrderMark(std::span<const uint8_t> bytes)
{
    constexpr uint8_t Mark[] = {0xEF, 0xBB, 0xBF};
    return bytes.size() >= 3 && std::equal(std::begin(Mark), std::end(Mark), bytes.begin()) ? bytes.subspan(3) : bytes;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

void CheckFamilyName(const std::string& name)
{
    if (name.empty())
        throw FontError("a font's name cannot be empty");
    size_t characters = 0;
    for (size_t at = 0; at < name.size(); ++characters) {
        std::optional<char32_t> character = DecodeUtf8(name, at);
        if (!character)
            throw FontError("a font's name must be UTF-8 text");
        if (*character < 0x20 || (*character >= 0x7F && *character < 0xA0))
            throw FontError("a font's name cannot hold control characters");
    }
    if (characters > MaxFontNameLength)
        throw FontError("\"" + name + "\" is longer than a font's name can be (" + std::to_string(MaxFontNameLength) +
                        " characters)");
}

std::optional<FontFormat> FormatNamed(std::string_view name)
{
    std::string lower = Lower(std::string(name));
    for (const NamedFormat& entry : Names)
        if (lower == entry.name)
            return entry.format;
    for (const NamedFormat& entry : OtherNames)
        if (lower == entry.name)
            return entry.format;
    return std::nullopt;
}

std::optional<FontFormat> FormatOfFileName(const std::string& fileName)
{
    std::string name = Lower(fileName.substr(fileName.find_last_of('/') + 1));
    if (IsGzipName(name))
        name.resize(name.size() - 3);
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return std::nullopt;
    std::string extension = name.substr(dot + 1);
    for (const NamedFormat& entry : Extensions)
        if (extension == entry.name)
            return entry.format;
    return std::nullopt;
}

const char* FormatName(FontFormat format)
{
    for (const NamedFormat& entry : Names)
        if (entry.format == format)
            return entry.name;
    return "";
}

std::string FormatNames()
{
    std::string names;
    for (const NamedFormat& entry : Names)
        names += std::string(names.empty() ? "" : ", ") + entry.name;
    return names;
}

int FirstCodeOf(FontFormat format)
{
    return format == FontFormat::EditorFile || format == FontFormat::Pascal || format == FontFormat::DosProgram
               ? FirstEditorCode
               : 0;
}

FontRead ReadFont(FontFormat format, std::span<const uint8_t> bytes, std::optional<int> codePage)
{
    const CodePage& page = CodePageNumbered(codePage.value_or(DefaultCodePage));
    auto inCodeOrder = [&](FontSet font) { return FontRead{font, page.Number(), {}}; };
    switch (format) {
    case FontFormat::EditorFile:
        return inCodeOrder(ReadEditorFile(bytes));
    case FontFormat::Raw:
        return inCodeOrder(ReadRaw(bytes));
    case FontFormat::Psf1:
    case FontFormat::Psf2:
        return ReadPsf(bytes, page);
    case FontFormat::Bdf:
        return ReadBdf(WithoutByteOrderMark(bytes), page);
    case FontFormat::PngSheet:
        return inCodeOrder(ReadPngSheet(bytes));
    case FontFormat::Pascal:
        return inCodeOrder(ReadPascal(WithoutByteOrderMark(bytes)));
    case FontFormat::CArray:
        return inCodeOrder(ReadCArray(WithoutByteOrderMark(bytes)));
    case FontFormat::TrueType:
        throw FontError("TrueType is written only; convert from the file the font came from");
    case FontFormat::UnifontHex:
        return ReadHex(WithoutByteOrderMark(bytes), page);
    case FontFormat::Hexdraw:
        return ReadDraw(WithoutByteOrderMark(bytes), page);
    case FontFormat::DosProgram:
        throw FontError("a DOS program is written only; convert from the file the font came from");
    case FontFormat::Cpi:
        return ReadCpi(bytes, codePage);
    }
    throw FontError("unknown format");
}

std::vector<uint8_t> WriteFont(FontFormat format, const FontSet& font, const WriteOptions& options)
{
    const CodePage& page = CodePageNumbered(options.codePage);
    switch (format) {
    case FontFormat::EditorFile:
        return WriteEditorFile(font);
    case FontFormat::Raw:
        return WriteRaw(font);
    case FontFormat::Psf1:
        return WritePsf1(font, page);
    case FontFormat::Psf2:
        return WritePsf2(font, page);
    case FontFormat::Bdf:
        return WriteBdf(font, options.name, page);
    case FontFormat::PngSheet:
        return WritePngSheet(font, options.scale);
    case FontFormat::Pascal:
        return WritePascal(font, options.name);
    case FontFormat::CArray:
        return WriteCArray(font, options.name, options.header);
    case FontFormat::TrueType:
        return WriteTrueType(font, options.name, page, options.created);
    case FontFormat::UnifontHex:
        return WriteHex(font, page);
    case FontFormat::Hexdraw:
        return WriteDraw(font, page);
    case FontFormat::DosProgram:
        throw FontError("a DOS program is written by the converter, which has the program's stub");
    case FontFormat::Cpi:
        throw FontError("DOS code-page files are read only; write the font as a .fnt or a raw .f16 for DOS");
    }
    throw FontError("unknown format");
}

}  // namespace fonts
