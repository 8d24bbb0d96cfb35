// The file formats of the converter: which one a name or an option means, and
// one reader and one writer for each. Readers take a whole file's bytes and
// throw FontError for anything that is not a sound font of their kind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fontformats/code_pages.h"
#include "fontformats/font_set.h"
#include "fontformats/psf_format.h"

namespace fonts {

// The formats, each described once by its row of Formats().
enum class FontFormat { EditorFile,
                        Psf1,
                        Psf2,
                        Bdf,
                        PngSheet,
                        TrueType,
                        Raw,
                        UnifontHex,
                        Hexdraw,
                        CArray,
                        Pascal,
                        DosProgram,
                        Cpi };

// The time that a TrueType font gives as its creation and change when
// SOURCE_DATE_EPOCH names none: fixed, so that the same font makes the same
// file, and a plain date that font managers show as one, 2000-01-01 00:00 UTC.
constexpr int64_t FixedFontTime = 946684800;

struct WriteOptions {
    std::string name = "Font";        // the identifier of Pascal and C, BDF's and TrueType's family
    int scale = 1;                    // pixels per glyph pixel of a PNG sheet
    bool header = false;              // C: a header (.h) that several files include
    int codePage = DefaultCodePage;   // the characters of the codes, for the formats that name them
    int64_t created = FixedFontTime;  // TrueType's dates, in seconds since 1970
};

// The name of WriteOptions: as long as glyphedit lets an identifier be typed,
// in characters for a family.
constexpr size_t MaxFontNameLength = 126;
// A BDF or TrueType family, as its user writes it ("My Font", "über"): any
// UTF-8 text of at most MaxFontNameLength characters but control characters.
void CheckFamilyName(const std::string& name);  // throws FontError

// What the converter does with a format.
enum class FormatUse { ReadAndWritten,
                       ReadOnly,
                       WrittenOnly };

// One font format, as every part that names, reads, writes or offers a
// format takes it: fontconv's options and help, the conversion, and the
// browser page's choices (browser_converter.cpp exports the table).
struct FormatInfo {
    FontFormat format;
    const char* name;             // the --from and --to name
    const char* alias = nullptr;  // another name that --from and --to take
    const char* extensions = "";  // of file names, blank-separated, without the dot
    FormatUse use = FormatUse::ReadAndWritten;
    int firstCode = 0;       // the lowest code it holds: 0 or FontFileFirstCode
    bool text = false;       // may begin with the UTF-8 byte-order mark, passed over
    const char* about = "";  // the line of fontconv --help (its use is added)
    // The readers take the code page asked for (page; codePage as given);
    // a format that is not read or not written throws its one line.
    FontRead (*read)(std::span<const uint8_t> bytes, const CodePage& page, std::optional<int> codePage) = nullptr;
    std::vector<uint8_t> (*write)(const FontSet& font, const WriteOptions& options, const CodePage& page) = nullptr;
    // The page: what it says a file of the format is; its download choice,
    // the label and the extension it saves under (none: not offered);
    // and the extensions that other files have too (a README.TXT, a Pascal
    // program), which go on the floppy as they are unless the converter
    // reads them as a font.
    const char* words = "";
    const char* label = nullptr;
    const char* download = nullptr;
    const char* ordinaryExtensions = "";
};

// Every format, in the order that fontconv --help and the page list them.
std::span<const FormatInfo> Formats();
// The words of one of a row's blank-separated lists (its extensions).
std::vector<std::string_view> ListedWords(std::string_view list);
const FormatInfo& InfoOf(FontFormat format);
std::optional<FontFormat> FormatNamed(std::string_view name);
// From the extension, after a ".gz" (upper or lower case).
std::optional<FontFormat> FormatOfFileName(const std::string& fileName);
std::string FormatNames();  // "fnt, psf1, ...": for the usage text

// The font in the code page asked for (the default 437 when none is),
// which the formats that name their glyphs' characters place them by, and
// the glyphs it left out; the formats of glyphs in code order take the code
// page as the file's.
FontRead ReadFont(FontFormat format, std::span<const uint8_t> bytes, std::optional<int> codePage = std::nullopt);
std::vector<uint8_t> WriteFont(FontFormat format, const FontSet& font, const WriteOptions& options);

// The readers and writers of the single formats (font_formats.cpp picks one).
FontSet ReadEditorFile(std::span<const uint8_t> bytes);
FontSet ReadRaw(std::span<const uint8_t> bytes);
FontRead ReadBdf(std::span<const uint8_t> bytes, const CodePage& page);
FontSet ReadPngSheet(std::span<const uint8_t> bytes);
FontSet ReadPascal(std::span<const uint8_t> bytes);
FontSet ReadCArray(std::span<const uint8_t> bytes);
std::vector<uint8_t> WriteEditorFile(const FontSet& font);
std::vector<uint8_t> WriteRaw(const FontSet& font);
std::vector<uint8_t> WriteBdf(const FontSet& font, const std::string& family, const CodePage& page);
std::vector<uint8_t> WritePngSheet(const FontSet& font, int scale);
std::vector<uint8_t> WritePascal(const FontSet& font, const std::string& identifier);
std::vector<uint8_t> WriteCArray(const FontSet& font, const std::string& identifier, bool header = false);
std::vector<uint8_t> WriteTrueType(const FontSet& font, const std::string& family, const CodePage& page,
                                   int64_t created = FixedFontTime);
FontRead ReadHex(std::span<const uint8_t> bytes, const CodePage& page);
std::vector<uint8_t> WriteHex(const FontSet& font, const CodePage& page);
FontRead ReadDraw(std::span<const uint8_t> bytes, const CodePage& page);
std::vector<uint8_t> WriteDraw(const FontSet& font, const CodePage& page);
// The 8 x 16 font of a code page in a CPI or .cp file, in that code page;
// the one asked for, or the file's only one.
FontRead ReadCpi(std::span<const uint8_t> bytes, std::optional<int> codePage);

// A file whose name ends in ".gz" holds its format in a gzip stream.
bool IsGzipName(const std::string& fileName);
std::vector<uint8_t> Gunzip(std::span<const uint8_t> bytes);
std::vector<uint8_t> Gzip(std::span<const uint8_t> bytes);

}  // namespace fonts
