// fontconv: converts an 8 x 16 text-mode font between glyphedit's font file
// and the formats other programs read (raw, PSF, BDF, a PNG sheet, Pascal, C,
// TrueType, Unifont's hex and hexdraw).
//
//     fontconv [--from FORMAT] [--to FORMAT] [--base FILE] [--scale N]
//              [--name NAME] [--] INPUT OUTPUT
//
// Every message goes to standard error, so that standard output carries the
// font alone; output_file.cpp says where the output goes and how it is written.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>

#include "font_formats.h"
#include "identifiers.h"
#include "output_file.h"
#include "version.h"

using namespace fonts;

namespace {

struct Options {
    std::optional<FontFormat> from, to;
    std::optional<std::string> base;
    std::optional<int> scale;
    std::optional<std::string> name;
    std::string input, output;
    bool help = false, version = false;
};

constexpr size_t MaxFileBytes = 16u << 20;

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One screen: every option and every format, one line each.
constexpr const char* Usage =
    "usage: fontconv [OPTION]... [--] INPUT OUTPUT\n"
    "Converts an 8 x 16 font of code page 437 from INPUT to OUTPUT, each in the\n"
    "format of its extension (also under .gz) or of --from/--to; - is stdin/stdout.\n"
    "  --from FORMAT  INPUT's format          --to FORMAT  OUTPUT's format\n"
    "  --base FILE    a font for the codes that OUTPUT holds and INPUT lacks\n"
    "                 (default /usr/share/consolefonts/default8x16.psf.gz)\n"
    "  --name NAME    the Pascal or C identifier, the BDF or TrueType family\n"
    "                 (default: from OUTPUT's file name, made a legal name)\n"
    "  --scale N      screen pixels per glyph pixel of a PNG sheet, 1 to 32\n"
    "  --help         this text     --version  the version     --  the options end\n"
    "FORMAT  extensions  what it is\n"
    "  fnt     .fnt        glyphedit's font file, codes 33 to 255\n"
    "  raw     .f16 .bin   256 glyphs of 16 bytes, as DOS tools and ROMs hold them\n"
    "  psf1    (--to)      PC Screen Font 1; psf1 and psf2 both read either version\n"
    "  psf2    .psf .psfu  PC Screen Font 2, with a Unicode table, for Linux\n"
    "  bdf     .bdf        X11's Bitmap Distribution Format\n"
    "  png     .png        a sheet of 16 x 16 glyphs, white on black\n"
    "  pascal  .pas        glyphedit's Pascal typed constant, codes 33 to 255\n"
    "  c       .c .h       a C array of 256 x 16 bytes\n"
    "  ttf     .ttf        TrueType outlines of the pixels (written only)\n"
    "  hex     .hex        GNU Unifont's hex form, as GRUB and unifont-bin read it\n"
    "  draw    .draw .txt  the hexdraw drawing: each glyph as rows of - and #\n"
    "Exit codes: 0 done, 1 a file not read or written, 2 wrong use. See fontconv(1).\n";

Options ParseArguments(int argc, char** argv)
{
    Options options;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
            files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        }
        if (argument == "--version") {
            options.version = true;
            return options;
        }
        if (!argument.starts_with("--"))
            throw UsageError("unknown option " + argument + "; a file whose name starts with - goes after --");
        std::string value;
        size_t equals = argument.find('=');
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
            argument.resize(equals);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            throw UsageError(argument + " needs a value");
        }
        if (argument == "--from" || argument == "--to") {
            std::optional<FontFormat> format = FormatNamed(value);
            if (!format)
                throw UsageError("unknown format \"" + value + "\"; the formats are " + FormatNames());
            (argument == "--from" ? options.from : options.to) = format;
        } else if (argument == "--base") {
            options.base = value;
        } else if (argument == "--name") {
            options.name = value;
        } else if (argument == "--scale") {
            char* end = nullptr;
            long scale = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != 0 || scale < 1 || scale > 32)
                throw UsageError("--scale takes a whole number from 1 to 32");
            options.scale = int(scale);
        } else {
            throw UsageError("unknown option " + argument);
        }
    }
    if (files.size() != 2)
        throw UsageError("give one input file and one output file");
    options.input = files[0];
    options.output = files[1];
    return options;
}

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

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    int fd = path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY);
    if (fd < 0)
        throw FontError(std::strerror(errno));
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0 && bytes.size() <= MaxFileBytes)
        bytes.insert(bytes.end(), chunk, chunk + got);
    int error = errno;
    if (fd != STDIN_FILENO)
        close(fd);
    if (got < 0)
        throw FontError(std::strerror(error));
    if (bytes.size() > MaxFileBytes)
        throw FontError("more than 16 MiB; no font is that large");
    return bytes;
}

FontSet ReadFontFile(const std::string& path, FontFormat format)
{
    try {
        std::vector<uint8_t> bytes = ReadWholeFile(path);
        if (IsGzipName(path))
            bytes = Gunzip(bytes);
        return ReadFont(format, bytes);
    } catch (const FontError& error) {
        throw FontError(path + ": " + error.what());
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
        code = last;
    }
    return text;
}

// The codes that the output holds and the input lacks, from the base font;
// the line that says so, or nothing when none were missing.
std::string FillMissing(FontSet& font, FontFormat to, const Options& options)
{
    std::bitset<CodeCount> missing;
    for (int code = FirstCodeOf(to); code < CodeCount; ++code)
        missing[size_t(code)] = !font.present[size_t(code)];
    if (missing.none())
        return "";
    std::string basePath = options.base.value_or(DefaultConsoleFontPath);
    std::optional<FontFormat> baseFormat = FormatOfFileName(basePath);
    if (!baseFormat)
        throw UsageError(basePath + ": the extension names no format, and a base font is read by its extension");
    FontSet base;
    try {
        base = ReadFontFile(basePath, *baseFormat);
    } catch (const FontError& error) {
        if (options.base)
            throw;
        throw FontError(options.input + ": the output needs codes " + CodeRanges(missing) +
                        ", which the input lacks; give a font that has them with --base FILE (the system's console font " +
                        error.what() + ")");
    }
    if ((missing & ~base.present).any())
        throw FontError(basePath + ": has no glyphs for codes " + CodeRanges(missing & ~base.present) +
                        " either");
    for (int code = 0; code < CodeCount; ++code)
        if (missing[size_t(code)])
            font.glyphs[size_t(code)] = base.glyphs[size_t(code)];
    return "Codes " + CodeRanges(missing) + " from " +
           (options.base ? basePath : "the system's console font " + basePath) + "\n";
}

// A name for Pascal, C, BDF and TrueType from the output file's:
// "fonts/My-font.pas" gives "My_font". A name that starts with a digit gets
// "Font" before it ("8x16.c": "Font8x16"), one that the language keeps
// "Font_" ("int.c": "Font_int"); standard output's is "Font".
std::string NameFromFile(const std::string& path, std::optional<SourceLanguage> language)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (IsGzipName(name))
        name.resize(name.size() - 3);
    name = name.substr(0, name.find('.'));
    if (path == "-")
        name = "";
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        name = "Font" + name;
    if (language && !ReservedUse(name, *language).empty())
        name = "Font_" + name;
    return name;
}

int Convert(const Options& options)
{
    FontFormat from = FormatOf(options.from, options.input);
    FontFormat to = FormatOf(options.to, options.output);
    if (options.scale && to != FontFormat::PngSheet)
        throw UsageError("--scale is for a PNG sheet only");
    std::optional<SourceLanguage> language;
    if (to == FontFormat::Pascal || to == FontFormat::CArray)
        language = to == FontFormat::Pascal ? SourceLanguage::Pascal : SourceLanguage::C;
    WriteOptions write;
    write.name = options.name.value_or(NameFromFile(options.output, language));
    write.scale = options.scale.value_or(1);
    if (to == FontFormat::Bdf || to == FontFormat::TrueType || language) {
        try {
            if (language)
                CheckIdentifier(write.name, *language);
            else
                CheckFontName(write.name);
        } catch (const FontError& error) {
            throw UsageError(options.name ? std::string("--name: ") + error.what()
                                          : options.output + ": the file's name is too long for a font name; give one with --name");
        }
    }
    FontSet font = ReadFontFile(options.input, from);
    std::string filled = FillMissing(font, to, options);
    std::vector<uint8_t> bytes;
    try {
        bytes = WriteFont(to, font, write);
        if (IsGzipName(options.output))
            bytes = Gzip(bytes);
    } catch (const FontError& error) {
        throw FontError(options.output + ": " + error.what());
    }
    WriteOutputFile(options.output, bytes);
    std::cerr << filled;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        Options options = ParseArguments(argc, argv);
        if (!options.help && !options.version)
            return Convert(options);
        std::cout << (options.help ? Usage : "fontconv " RELEASE_VERSION "\n") << std::flush;
        if (!std::cout)
            throw FontError(std::string("standard output: cannot write (") + std::strerror(errno) + ")");
        return 0;
    } catch (const UsageError& error) {
        std::cerr << "fontconv: " << error.what() << " (fontconv --help tells the usage)\n";
        return 2;
    } catch (const FontError& error) {
        std::cerr << "fontconv: " << error.what() << "\n";
        return 1;
    }
}
