// The converter's front end in the browser: one conversion of conversion.h
// over bytes that web/converter.js puts into the module's memory, with the
// result left here for it to take. Exported by name (extern "C"), which
// keeps the module smaller than a binding library would.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/fontconv/conversion.h"
#include "fontformats/font_formats.h"

using namespace fonts;

namespace {

struct Outcome {
    std::vector<uint8_t> bytes;
    std::string note;   // on success
    std::string error;  // the one line, on a refusal
    int codePage = 0;
};

Outcome Last;

}  // namespace

extern "C" {

// 0: done, the output in ResultBytes, the note in ResultNote and the code
// page it was in in ResultCodePage; 1: refused, the line in ResultError. A
// null base is none; a null name takes the output's; scale 0 is none, and
// code page 0 too (437, or a code-page file's own).
int ConvertFont(const uint8_t* input, size_t inputSize, const char* inputName, const char* outputName,
                const uint8_t* base, size_t baseSize, const char* baseName, const char* name, int scale, int codePage)
{
    Last = {};
    ConversionRequest request;
    request.input = inputName;
    request.output = outputName;
    if (name)
        request.name = name;
    if (scale)
        request.scale = scale;
    if (codePage)
        request.codePage = codePage;
    std::vector<uint8_t> inputBytes(input, input + inputSize);
    request.readInput = [&] { return inputBytes; };
    std::vector<uint8_t> baseBytes(base, base + (base ? baseSize : 0));
    request.base.file = baseName;
    request.base.format = FontFormat::Raw;
    if (base)
        request.base.read = [&] { return baseBytes; };
    try {
        ConversionResult result = Convert(request);
        Last.bytes = std::move(result.bytes);
        Last.note = std::move(result.note);
        Last.codePage = result.codePage;
        return 0;
    } catch (const UsageError& error) {
        Last.error = UsageLine(error);
    } catch (const FontError& error) {
        Last.error = error.what();
    }
    return 1;
}

const uint8_t* ResultBytes() { return Last.bytes.data(); }
size_t ResultSize() { return Last.bytes.size(); }
const char* ResultNote() { return Last.note.c_str(); }
const char* ResultError() { return Last.error.c_str(); }
int ResultCodePage() { return Last.codePage; }

// What the page lists, as JSON, which the page's build writes into the
// page's own module (tools/format-table.mjs), so that the page draws its
// lists without the converter: the font file's size, the code pages that
// ConvertFont takes, and each format's name and what the page says and
// offers of it (FormatInfo).
const char* PageTables()
{
    static const std::string json = [] {
        auto quoted = [](const char* text) { return "\"" + std::string(text) + "\""; };
        auto list = [&](std::string_view words) {
            std::string items;
            for (std::string_view word : ListedWords(words))
                items += (items.empty() ? "" : ",") + quoted(std::string(word).c_str());
            return "[" + items + "]";
        };
        std::string formats;
        for (const FormatInfo& info : Formats()) {
            formats += std::string(formats.empty() ? "" : ",") + "{\"name\":" + quoted(info.name) +
                       ",\"words\":" + quoted(info.words) + ",\"ordinaryExtensions\":" + list(info.ordinaryExtensions);
            if (info.label)
                formats += ",\"label\":" + quoted(info.label) + ",\"download\":" + quoted(info.download);
            formats += "}";
        }
        std::string pages;
        for (int number : CodePageNumbers())
            pages += (pages.empty() ? "" : ",") + std::to_string(number);
        return "{\"fontFileBytes\":" + std::to_string(FontFileBytes) + ",\"codePages\":[" +
               pages + "],\"formats\":[" + formats + "]}";
    }();
    return json.c_str();
}

// The name of the format that a file name's extension means, or "".
const char* FormatOfName(const char* fileName)
{
    std::optional<FontFormat> format = FormatOfFileName(fileName);
    return format ? InfoOf(*format).name : "";
}
}
