// fontconv: converts an 8 x 16 text-mode font between glyphedit's font file
// and the formats other programs read (raw, PSF, BDF, a PNG sheet, Pascal, C,
// TrueType, Unifont's hex and hexdraw).
//
//     fontconv [--from FORMAT] [--to FORMAT] [--base FILE] [--scale N]
//              [--name NAME] INPUT OUTPUT
//
// The output is written to a temporary file beside it and renamed into place
// only when it is whole, so a failure leaves no output behind and keeps a file
// that was there before; a device such as /dev/stdout is written directly.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

#include "font_formats.h"
#include "version.h"

using namespace fonts;

namespace {

struct Options {
    std::optional<FontFormat> from, to;
    std::optional<std::string> base;
    std::optional<int> scale;
    std::optional<std::string> name;
    std::string input, output;
};

constexpr size_t MaxFileBytes = 16u << 20;

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string Usage()
{
    return "usage: fontconv [--from FORMAT] [--to FORMAT] [--base FILE] [--scale N] [--name NAME] INPUT OUTPUT\n"
           "formats: " +
           FormatNames() +
           " (otherwise from the extension: .fnt .f16 .bin .psf .psfu .bdf .png .pas .c .h .ttf .hex .draw .txt, each also .gz)\n"
           "fontconv --version prints the version, fontconv --help this text\n";
}

Options ParseArguments(int argc, char** argv)
{
    Options options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << Usage();
            std::exit(0);
        }
        if (argument == "--version") {
            std::cout << "fontconv " RELEASE_VERSION "\n";
            std::exit(0);
        }
        if (!argument.starts_with("--") || argument == "--") {
            files.push_back(argument);
            continue;
        }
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
    std::optional<FontFormat> format = FormatOfFileName(file);
    if (!format)
        throw UsageError(file + ": the extension names no format; name one with --from or --to");
    return *format;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        throw FontError(std::strerror(errno));
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0 && bytes.size() <= MaxFileBytes)
        bytes.insert(bytes.end(), chunk, chunk + got);
    int error = errno;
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
    FontSet base = ReadFontFile(basePath, *baseFormat);
    if ((missing & ~base.present).any())
        throw FontError(basePath + ": has no glyphs for codes " + CodeRanges(missing & ~base.present) +
                        " either");
    for (int code = 0; code < CodeCount; ++code)
        if (missing[size_t(code)])
            font.glyphs[size_t(code)] = base.glyphs[size_t(code)];
    return "Codes " + CodeRanges(missing) + " from " +
           (options.base ? basePath : "the system's console font " + basePath) + "\n";
}

// A name for Pascal, C, BDF and TrueType from the output file's: "fonts/My-font.pas"
// gives "My_font".
std::string NameFromFile(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (IsGzipName(name))
        name.resize(name.size() - 3);
    name = name.substr(0, name.find('.'));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        name = "Font" + name;
    return name;
}

// All of bytes to fd; false with errno set when a write fails.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno != EINTR)
            return false;
        done += wrote > 0 ? size_t(wrote) : 0;
    }
    return true;
}

[[noreturn]] void CannotWrite(const std::string& path, int error)
{
    throw FontError(path + ": cannot write the file (" + std::strerror(error) + ")");
}

// A device or a pipe (/dev/stdout) is written to as it is.
void WriteToDevice(const std::string& path, const std::vector<uint8_t>& bytes)
{
    int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0)
        CannotWrite(path, errno);
    bool written = WriteAll(fd, bytes);
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written)
        CannotWrite(path, error);
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string target = path;
    mode_t mask = umask(0);
    umask(mask);
    mode_t mode = 0666 & ~mask;
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            throw FontError(path + ": is a directory");
        if (!S_ISREG(status.st_mode))
            return WriteToDevice(path, bytes);
        if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            throw FontError(path + ": the file is read-only; it is left as it was");
        // Through a link the file it names is replaced; the link stays.
        target = std::filesystem::canonical(path).string();
        mode = status.st_mode & 07777;
    }
    std::string temporary = target + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        throw FontError(path + ": cannot create the file (" + std::strerror(errno) + ")");
    bool written = fchmod(fd, mode) == 0 && WriteAll(fd, bytes);
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(temporary.c_str());
        CannotWrite(path, error);
    }
}

int Convert(const Options& options)
{
    FontFormat from = FormatOf(options.from, options.input);
    FontFormat to = FormatOf(options.to, options.output);
    if (options.scale && to != FontFormat::PngSheet)
        throw UsageError("--scale is for a PNG sheet only");
    WriteOptions write;
    write.name = options.name.value_or(NameFromFile(options.output));
    write.scale = options.scale.value_or(1);
    if (to == FontFormat::Bdf || to == FontFormat::Pascal || to == FontFormat::CArray || to == FontFormat::TrueType) {
        try {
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
    WriteWholeFile(options.output, bytes);
    std::cout << filled;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return Convert(ParseArguments(argc, argv));
    } catch (const UsageError& error) {
        std::cerr << "fontconv: " << error.what() << " (fontconv --help tells the usage)\n";
        return 2;
    } catch (const FontError& error) {
        std::cerr << "fontconv: " << error.what() << "\n";
        return 1;
    }
}
