// fontconv: converts an 8 x 16 text-mode font between glyphedit's font file
// and the formats other programs read (raw, PSF, BDF, a PNG sheet, Pascal, C,
// TrueType, Unifont's hex and hexdraw, a self-loading DOS program), in a DOS
// code page.
//
//     fontconv [--from FORMAT] [--to FORMAT] [--codepage N] [--base FILE]
//              [--scale N] [--name NAME] [--] INPUT OUTPUT
//
// Every message goes to standard error, so that standard output carries the
// font alone; output_file.cpp says where the output goes and how it is written.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string_view>

#include "tools/fontconv/conversion.h"
#include "fontformats/font_formats.h"
#include "tools/fontconv/output_file.h"
#include "generated/version.h"

using namespace fonts;

namespace {

struct Options {
    std::optional<FontFormat> from, to;
    std::optional<std::string> base;
    std::optional<int> scale, codePage;
    std::optional<std::string> name;
    std::string input, output;
    bool help = false, version = false;
};

// A line a format, from its row of the table: its name, its extensions (a
// format without any is named with --to, or --from if it is only read) and
// what it is.
std::string FormatLines()
{
    auto padded = [](std::string text, size_t width) { return text + std::string(width - text.size(), ' '); };
    std::string lines;
    for (const FormatInfo& info : Formats()) {
        std::string extensions;
        for (std::string_view extension : ListedWords(info.extensions))
            extensions += (extensions.empty() ? "." : " .") + std::string(extension);
        if (extensions.empty())
            extensions = info.use == FormatUse::ReadOnly ? "(--from)" : "(--to)";
        const char* use = info.use == FormatUse::ReadOnly      ? " (read only)"
                          : info.use == FormatUse::WrittenOnly ? " (written only)"
                                                               : "";
        lines += "  " + padded(info.name, 8) + padded(extensions, 12) + info.about + use + "\n";
    }
    return lines;
}

// One screen: every option and every format, one line each; the code pages
// as many to a line as fit.
std::string Usage()
{
    std::string pages = "  --codepage N   the code page: 437 (default, or a code-page file's)";
    for (int number : CodePageNumbers()) {
        std::string word = " " + std::to_string(number);
        if (number == DefaultCodePage)
            continue;
        if (pages.size() - pages.rfind('\n') + word.size() > 80)
            pages += "\n                ";
        pages += word;
    }
    return "usage: fontconv [OPTION]... [--] INPUT OUTPUT\n"
           "Converts an 8 x 16 font from INPUT to OUTPUT, each in the format of its\n"
           "extension (also under .gz) or of --from/--to; - is stdin/stdout.\n"
           "  --from FORMAT  INPUT's format          --to FORMAT  OUTPUT's format\n" +
           pages + "\n" +
           "  --base FILE    the font of the codes that OUTPUT holds and INPUT lacks\n"
           "  --name NAME    the Pascal/C identifier, BDF/TrueType family (default OUTPUT's)\n"
           "  --scale N      PNG sheet's pixels a glyph pixel, 1 to 32   --help --version --\n"
           "FORMAT  extensions  what it is\n" +
           FormatLines() +
           "Exit codes: 0 done, 1 a file not read or written, 2 wrong use. See fontconv(1).\n";
}

// The options that take a value, as "--name NAME" or "--name=NAME".
constexpr std::string_view OptionsWithValues[] = {"--from", "--to", "--codepage", "--base", "--name", "--scale"};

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
        }
        if (std::find(std::begin(OptionsWithValues), std::end(OptionsWithValues), argument) ==
            std::end(OptionsWithValues))
            throw UsageError("unknown option " + argument);
        if (equals == std::string::npos) {
            if (i + 1 == argc)
                throw UsageError(argument + " needs a value");
            value = argv[++i];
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
        } else if (argument == "--codepage") {
            char* end = nullptr;
            long number = std::strtol(value.c_str(), &end, 10);
            CheckCodePage(value.empty() || *end != 0 ? 0 : number);  // what is no number is no code page
            options.codePage = int(number);
        } else {  // --scale
            char* end = nullptr;
            long scale = std::strtol(value.c_str(), &end, 10);
            CheckScale(value.empty() || *end != 0 ? 0 : scale);  // what is no number is none in range
            options.scale = int(scale);
        }
    }
    if (files.size() != 2)
        throw UsageError("give one input file and one output file");
    options.input = files[0];
    options.output = files[1];
    return options;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    int fd = path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY);
    if (fd < 0)
        throw FontError(std::strerror(errno));
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    ssize_t got;
    // The limit ends the reading of an endless input, such as some devices. The loop has to go
    // past MaxFileBytes before it stops, since the conversion refuses only what is larger; cutting
    // at the limit would pass a truncated file off as a whole one.
    while ((got = read(fd, chunk, sizeof chunk)) > 0 && bytes.size() <= MaxFileBytes)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // Kept before close, which may change errno.
    int error = errno;
    if (fd != STDIN_FILENO)
        close(fd);
    // When the size limit ended the loop, got is still positive, so an input that is too large is
    // returned here and refused by the conversion.
    if (got < 0)
        throw FontError(std::strerror(error));
    return bytes;
}

// The conversion of the command line: the input and the base read from
// their files, the output written to its own.
int ConvertFiles(const Options& options)
{
    ConversionRequest request;
    request.input = options.input;
    request.output = options.output;
    request.from = options.from;
    request.to = options.to;
    request.scale = options.scale;
    request.name = options.name;
    request.codePage = options.codePage;
    if (const char* date = std::getenv("SOURCE_DATE_EPOCH"); date && *date)
        request.sourceDateEpoch = date;
    request.readInput = [&] { return ReadWholeFile(options.input); };
    request.base.file = options.base.value_or(DefaultConsoleFontPath);
    request.base.given = options.base.has_value();
    request.base.described = options.base ? "" : "the system's console font ";
    request.base.read = [&] { return ReadWholeFile(request.base.file); };
    ConversionResult result = Convert(request);
    WriteOutputFile(options.output, result.bytes);
    if (!result.note.empty())
        std::cerr << result.note << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        Options options = ParseArguments(argc, argv);
        if (!options.help && !options.version)
            return ConvertFiles(options);
        std::cout << (options.help ? Usage() : std::string("fontconv " RELEASE_VERSION "\n")) << std::flush;
        if (!std::cout)
            throw FontError(std::string("standard output: cannot write (") + std::strerror(errno) + ")");
        return 0;
    } catch (const UsageError& error) {
        std::cerr << "fontconv: " << UsageLine(error) << "\n";
        return 2;
    } catch (const FontError& error) {
        std::cerr << "fontconv: " << error.what() << "\n";
        return 1;
    }
}
