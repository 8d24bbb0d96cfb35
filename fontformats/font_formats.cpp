/*
 * Holds the table that ties each format to its names, extensions, reader and writer, and answers
 * lookups by format, name or file name from it. ReadFont and WriteFont find the format's row, look
 * up the code page and call through the row's function pointers, so no format is singled out in
 * their code. The table is constant and the functions keep no state between calls. Failures leave
 * as FontError, while a name or extension that matches no row gives an empty optional.
 */
#include "fontformats/font_formats.h"

#include <algorithm>
#include <cctype>

#include "fontformats/utf8.h"

namespace fonts {

namespace {

// The byte-order mark that some editors put before a UTF-8 text, which none
// of the text formats gives a meaning; the readers see the text after it.
std::span<const uint8_t> WithoutByteOrderMark(std::span<const uint8_t> bytes)
{
    // The size is tested first, so that the comparison cannot run past the end of a file shorter
    // than three bytes. Only one mark is taken off, and the result is a view into the caller's
    // bytes, not a copy.
    constexpr uint8_t Mark[] = {0xEF, 0xBB, 0xBF};
    return bytes.size() >= 3 && std::equal(std::begin(Mark), std::end(Mark), bytes.begin()) ? bytes.subspan(3) : bytes;
}

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for the negative values
    // that a signed char gives bytes from 0x80 up.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

using Bytes = std::span<const uint8_t>;

// The readers of glyphs in code order, whose file is in the code page of
// the conversion, and those of glyphs named by character, placed in it.
template <FontSet (*Read)(Bytes)>
FontRead InCodeOrder(Bytes bytes, const CodePage& page, std::optional<int>)
{
    // The glyphs stay at the codes the reader gave them and the page supplies only its number;
    // nothing is placed by character, so the left-out count stays zero.
    return {Read(bytes), page.Number(), {}};
}

// The reader is a template argument, which makes each instance a plain function that fits
// FormatInfo's read pointer. The optional code page goes unused, since page already stands for it.
template <FontRead (*Read)(Bytes, const CodePage&)>
FontRead ByCharacter(Bytes bytes, const CodePage& page, std::optional<int>)
{
    return Read(bytes, page);
}

// Designated initialisers must follow the order of FormatInfo's fields, and a field not named
// keeps its default. Searches take the first row that matches, so an extension listed in two rows
// would go to the earlier one. The Psf1 row lists no extensions: a .psf file name therefore means
// Psf2, whose reader is the same.
constexpr FormatInfo Table[] = {
    {.format = FontFormat::EditorFile,
     .name = "fnt",
     .extensions = "fnt",
     .firstCode = FontFileFirstCode,
     .about = "glyphedit's font file, codes 33 to 255",
     .read = InCodeOrder<ReadEditorFile>,
     .write = [](const FontSet& font, const WriteOptions&, const CodePage&) { return WriteEditorFile(font); },
     .words = "a glyphedit font file",
     .label = "FNT",
     .download = "fnt"},
    {.format = FontFormat::Psf1,
     .name = "psf1",
     .about = "PC Screen Font 1; psf1 and psf2 both read either version",
     .read = ByCharacter<ReadPsf>,
     .write = [](const FontSet& font, const WriteOptions&, const CodePage& page) { return WritePsf1(font, page); },
     .words = "a PSF font"},
    {.format = FontFormat::Psf2,
     .name = "psf2",
     .alias = "psf",
     .extensions = "psf psfu",
     .about = "PC Screen Font 2 (or psf), with a Unicode table, for Linux",
     .read = ByCharacter<ReadPsf>,
     .write = [](const FontSet& font, const WriteOptions&, const CodePage& page) { return WritePsf2(font, page); },
     .words = "a PSF font",
     .label = "PSF",
     .download = "psf.gz"},  // as the Linux console's fonts are kept
    {.format = FontFormat::Bdf,
     .name = "bdf",
     .extensions = "bdf",
     .text = true,
     .about = "X11's Bitmap Distribution Format",
     .read = ByCharacter<ReadBdf>,
     .write = [](const FontSet& font, const WriteOptions& options,
                 const CodePage& page) { return WriteBdf(font, options.name, page); },
     .words = "a BDF font",
     .label = "BDF",
     .download = "bdf"},
    {.format = FontFormat::PngSheet,
     .name = "png",
     .extensions = "png",
     .about = "a sheet of 16 x 16 glyphs, white on black",
     .read = InCodeOrder<ReadPngSheet>,
     .write = [](const FontSet& font, const WriteOptions& options,
                 const CodePage&) { return WritePngSheet(font, options.scale); },
     .words = "a PNG glyph sheet",
     .label = "PNG sheet",
     .download = "png"},
    {.format = FontFormat::TrueType,
     .name = "ttf",
     .extensions = "ttf",
     .use = FormatUse::WrittenOnly,
     .about = "TrueType outlines of the pixels",
     .read = [](Bytes, const CodePage&, std::optional<int>) -> FontRead {
         // Throwing here, where the pointer could have stayed null, lets ReadFont call every row's
         // reader without a test.
         throw FontError("TrueType is written only; convert from the file the font came from");
     },
     .write = [](const FontSet& font, const WriteOptions& options,
                 const CodePage& page) { return WriteTrueType(font, options.name, page, options.created); },
     .words = "a TrueType font",
     .label = "TrueType",
     .download = "ttf"},
    {.format = FontFormat::Raw,
     .name = "raw",
     .extensions = "f16 bin",
     .about = "256 glyphs of 16 bytes, as DOS tools and ROMs hold them",
     .read = InCodeOrder<ReadRaw>,
     .write = [](const FontSet& font, const WriteOptions&, const CodePage&) { return WriteRaw(font); },
     .words = "a raw font",
     .label = "F16",
     .download = "f16",
     .ordinaryExtensions = "bin"},
    {.format = FontFormat::UnifontHex,
     .name = "hex",
     .extensions = "hex",
     .text = true,
     .about = "GNU Unifont's hex form, as GRUB and unifont-bin read it",
     .read = ByCharacter<ReadHex>,
     .write = [](const FontSet& font, const WriteOptions&, const CodePage& page) { return WriteHex(font, page); },
     .words = "a Unifont hex font",
     .label = "Unifont hex",
     .download = "hex"},
    {.format = FontFormat::Hexdraw,
     .name = "draw",
     .extensions = "draw txt",
     .text = true,
     .about = "the hexdraw drawing: each glyph as rows of - and #",
     .read = ByCharacter<ReadDraw>,
     .write = [](const FontSet& font, const WriteOptions&, const CodePage& page) { return WriteDraw(font, page); },
     .words = "a text drawing of a font",
     .label = "Text drawing",
     .download = "draw",
     .ordinaryExtensions = "txt"},
    {.format = FontFormat::CArray,
     .name = "c",
     .extensions = "c h",
     .text = true,
     .about = "a C array of 256 x 16 bytes",
     .read = InCodeOrder<ReadCArray>,
     .write = [](const FontSet& font, const WriteOptions& options,
                 const CodePage&) { return WriteCArray(font, options.name, options.header); },
     .words = "a C font array",
     .label = "C",
     .download = "c",
     .ordinaryExtensions = "c h"},
    {.format = FontFormat::Pascal,
     .name = "pascal",
     .extensions = "pas",
     .firstCode = FontFileFirstCode,
     .text = true,
     .about = "glyphedit's Pascal typed constant, codes 33 to 255",
     .read = InCodeOrder<ReadPascal>,
     .write = [](const FontSet& font, const WriteOptions& options,
                 const CodePage&) { return WritePascal(font, options.name); },
     .words = "a Pascal font constant",
     .label = "Pascal",
     .download = "pas",
     .ordinaryExtensions = "pas"},
    // A self-loading .COM, LOADFONT with the font inside, which the
    // converter writes with the DOS build's stub (tools/fontconv/dos_program.h).
    {.format = FontFormat::DosProgram,
     .name = "com",
     .extensions = "com",
     .use = FormatUse::WrittenOnly,
     .firstCode = FontFileFirstCode,
     .about = "LOADFONT.COM with the font built in",
     .read = [](Bytes, const CodePage&, std::optional<int>) -> FontRead {
         throw FontError("a DOS program is written only; convert from the file the font came from");
     },
     .write = [](const FontSet&, const WriteOptions&, const CodePage&) -> std::vector<uint8_t> {
         // WriteFont with this format ends here; the table's writer has only the font, the options
         // and the page to work from.
         throw FontError("a DOS program is written by the converter, which has the program's stub");
     },
     .words = "a DOS program with a font",
     .label = "DOS .COM",
     .download = "com",
     .ordinaryExtensions = "com"},
    {.format = FontFormat::Cpi,
     .name = "cpi",
     .extensions = "cpi cp",
     .use = FormatUse::ReadOnly,
     .about = "DOS code-page files: FONT, DRFONT, FONT.NT",
     .read = [](Bytes bytes, const CodePage&, std::optional<int> codePage) { return ReadCpi(bytes, codePage); },
     .write = [](const FontSet&, const WriteOptions&, const CodePage&) -> std::vector<uint8_t> {
         throw FontError("DOS code-page files are read only; write the font as a .fnt or a raw .f16 for DOS");
     },
     .words = "a DOS code-page font file"},
};

}  // namespace

void CheckFamilyName(const std::string& name)
{
    // The loop below would accept an empty name, as it would never run.
    if (name.empty())
        throw FontError("a font's name cannot be empty");
    size_t characters = 0;
    for (size_t at = 0; at < name.size(); ++characters) {
        // DecodeUtf8 moves at past the character it reads, which is what brings the loop to its
        // end. The count is thus of characters, not bytes: "über" is five bytes but counts as
        // four.
        std::optional<char32_t> character = DecodeUtf8(name, at);
        if (!character)
            throw FontError("a font's name must be UTF-8 text");
        // Both control ranges are refused, 0x00 to 0x1F and 0x80 to 0x9F, along with 0x7F just
        // before the second.
        if (*character < 0x20 || (*character >= 0x7F && *character < 0xA0))
            throw FontError("a font's name cannot hold control characters");
    }
    if (characters > MaxFontNameLength)
        throw FontError("\"" + name + "\" is longer than a font's name can be (" + std::to_string(MaxFontNameLength) +
                        " characters)");
}

std::span<const FormatInfo> Formats()
{
    // The table has static storage, so the span stays valid for the whole run.
    return Table;
}

std::vector<std::string_view> ListedWords(std::string_view list)
{
    std::vector<std::string_view> words;
    for (size_t at = 0; at < list.size();) {
        // Without a further blank, find gives npos and min turns it into the list's length. For
        // "psf psfu" the ends are 3 and 8; at then becomes 9, past the size, and the loop stops.
        // An empty list gives no words.
        size_t end = std::min(list.find(' ', at), list.size());
        // The words are views into the list, whose characters must outlive them.
        words.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

const FormatInfo& InfoOf(FontFormat format)
{
    for (const FormatInfo& info : Table)
        if (info.format == format)
            return info;
    throw FontError("unknown format");
}

std::optional<FontFormat> FormatNamed(std::string_view name)
{
    std::string lower = Lower(std::string(name));
    // The alias is tested for null before the comparison, which may not be given a null pointer.
    // "PSF" becomes "psf" and matches the alias of Psf2.
    for (const FormatInfo& info : Table)
        if (lower == info.name || (info.alias && lower == info.alias))
            return info.format;
    return std::nullopt;
}

std::optional<FontFormat> FormatOfFileName(const std::string& fileName)
{
    // With no slash, find_last_of gives npos, and adding 1 wraps it to 0, so the whole name is
    // kept.
    std::string name = Lower(fileName.substr(fileName.find_last_of('/') + 1));
    // The ".gz" goes first, so that "A.PSF.GZ" is judged by "psf".
    if (IsGzipName(name))
        name.resize(name.size() - 3);
    size_t dot = name.rfind('.');
    // A name whose only dot is its first character, as ".bdf", counts as having no extension.
    if (dot == std::string::npos || dot == 0)
        return std::nullopt;
    std::string extension = name.substr(dot + 1);
    for (const FormatInfo& info : Table)
        for (std::string_view listed : ListedWords(info.extensions))
            if (listed == extension)
                return info.format;
    return std::nullopt;
}

std::string FormatNames()
{
    std::string names;
    for (const FormatInfo& info : Table)
        names += std::string(names.empty() ? "" : ", ") + info.name;
    return names;
}

FontRead ReadFont(FontFormat format, std::span<const uint8_t> bytes, std::optional<int> codePage)
{
    const FormatInfo& info = InfoOf(format);
    const CodePage& page = CodePageNumbered(codePage.value_or(DefaultCodePage));
    // The mark is removed for text formats only, as the same three bytes could be data in a binary
    // file. codePage is passed on beside page so that a reader can tell no request from a request
    // for the default.
    return info.read(info.text ? WithoutByteOrderMark(bytes) : bytes, page, codePage);
}

std::vector<uint8_t> WriteFont(FontFormat format, const FontSet& font, const WriteOptions& options)
{
    return InfoOf(format).write(font, options, CodePageNumbered(options.codePage));
}

}  // namespace fonts
