// The two formats that are nothing but glyphs: the editor's font file (codes
// 33 to 255) and the raw set of all 256, each 16 bytes a glyph in code order.
#include "fontformats/font_formats.h"

namespace fonts {

namespace {

constexpr size_t RawBytes = size_t(CodeCount) * CellHeight;  // 4096

FontSet ReadGlyphs(std::span<const uint8_t> bytes, int firstCode, size_t expected, const char* what)
{
    if (bytes.size() != expected)
        throw FontError(std::to_string(bytes.size()) + " bytes; " + what + " is exactly " + std::to_string(expected));
    FontSet font;
    for (int code = firstCode; code < CodeCount; ++code) {
        std::copy_n(bytes.begin() + (code - firstCode) * CellHeight, CellHeight, font.glyphs[code].begin());
        font.present.set(code);
    }
    return font;
}

std::vector<uint8_t> WriteGlyphs(const FontSet& font, int firstCode)
{
    std::vector<uint8_t> bytes;
    for (int code = firstCode; code < CodeCount; ++code)
        bytes.insert(bytes.end(), font.glyphs[code].begin(), font.glyphs[code].end());
    return bytes;
}

}  // namespace

FontSet ReadEditorFile(std::span<const uint8_t> bytes)
{
    return ReadGlyphs(bytes, FontFileFirstCode, FontFileBytes, "a glyphedit font file");
}

FontSet ReadRaw(std::span<const uint8_t> bytes)
{
    return ReadGlyphs(bytes, 0, RawBytes, "a raw 8x16 font of 256 glyphs");
}

std::vector<uint8_t> WriteEditorFile(const FontSet& font)
{
    return WriteGlyphs(font, FontFileFirstCode);
}

std::vector<uint8_t> WriteRaw(const FontSet& font)
{
    return WriteGlyphs(font, 0);
}

}  // namespace fonts
