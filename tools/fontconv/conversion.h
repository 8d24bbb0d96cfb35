// The converter's conversion steps, which the command line and the browser's
// front end both call: formats from the names, the input read (gunzipped) in
// the code page, the missing codes taken from a base font, the names
// checked, the output written (gzipped). Bytes and names in, bytes and the
// note out; no file is touched and nothing is printed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fontformats/font_formats.h"

// A conversion asked for wrongly: an option, or a name that no format has.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The line that tells of one: its words and where the usage is told.
std::string UsageLine(const UsageError& error);

// A file's bytes, read when the conversion needs them; throws fonts::FontError
// with the reason alone (the conversion puts the file's name in front).
using ReadBytes = std::function<std::vector<uint8_t>()>;

// The font that the codes which the output holds and the input lacks come from.
struct BaseFont {
    std::string file;                         // its name in the lines; its extension gives its format
    std::optional<fonts::FontFormat> format;  // or this one
    std::string described;                    // words before the name in the note ("the system's console font ")
    bool given = true;                        // named by the user, rather than the default
    ReadBytes read;                           // none: there is no base
};

struct ConversionRequest {
    std::string input, output;  // the files' names
    std::optional<fonts::FontFormat> from, to;
    std::optional<int> scale;
    std::optional<std::string> name;
    // The code page of the font's codes (--codepage): how the formats that
    // name characters map them, in the input, the base and the output. None
    // is 437, or the code page that a DOS code-page file holds.
    std::optional<int> codePage;
    // SOURCE_DATE_EPOCH, the time in seconds since 1970 that reproducible
    // builds give their files: a TrueType font's dates when it is set.
    std::optional<std::string> sourceDateEpoch;
    ReadBytes readInput;
    BaseFont base;
};

struct ConversionResult {
    std::vector<uint8_t> bytes;
    // "Codes 0 to 32 from BASE", "112 of the font's glyphs are not in code
    // page 437; --codepage 866 keeps 110 of them", both joined by "; ", or
    // empty.
    std::string note;
    int codePage = fonts::DefaultCodePage;  // the code page that the conversion was in
};

// Throws UsageError unless number is one of the code pages (--codepage).
void CheckCodePage(long number);

// Throws UsageError unless scale is 1 to 32, the screen pixels of a PNG
// sheet's glyph pixel that --scale takes.
void CheckScale(long scale);

// A file larger than this holds no font; the readers stop there.
constexpr size_t MaxFileBytes = 16u << 20;

// Throws UsageError or fonts::FontError, each with one line.
ConversionResult Convert(const ConversionRequest& request);
