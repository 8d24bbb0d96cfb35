// The Linux console's PC Screen Fonts, versions 1 and 2. Both hold glyphs in
// file order and may end in a table of the Unicode characters each glyph
// shows; where there is one, the glyph of a code is the one that lists the
// code's character, so a font in any order reads back in code page 437.
#include <optional>

#include "psf_format.h"

#include <algorithm>
#include <string>

#include "unicode_map.h"
#include "utf8.h"

namespace fonts {

namespace {

constexpr uint8_t Psf1Magic[] = {0x36, 0x04};
constexpr uint8_t Psf1Mode512 = 0x01;    // 512 glyphs instead of 256
constexpr uint8_t Psf1ModeTable = 0x02;  // a Unicode table follows the glyphs
constexpr uint8_t Psf1ModeSequences = 0x04;
constexpr size_t Psf1HeaderBytes = 4;
constexpr uint16_t Psf1Separator = 0xFFFF;  // ends a glyph's entry
constexpr uint16_t Psf1Sequence = 0xFFFE;   // starts a combining sequence

constexpr uint8_t Psf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t Psf2FlagTable = 0x01;
constexpr size_t Psf2HeaderBytes = 32;
constexpr uint8_t Psf2Separator = 0xFF;
constexpr uint8_t Psf2Sequence = 0xFE;

uint32_t Little32(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

void PutLittle32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

// The single characters each glyph lists; combining sequences name no code.
using CharacterTable = std::vector<std::vector<char32_t>>;

CharacterTable ReadPsf1Table(std::span<const uint8_t> table, size_t glyphs)
{
    CharacterTable characters(glyphs);
    size_t at = 0;
    for (size_t glyph = 0; glyph < glyphs; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (at + 2 > table.size())
                throw FontError("the Unicode table is cut short");
            uint16_t value = uint16_t(table[at] | table[at + 1] << 8);
            at += 2;
            if (value == Psf1Separator)
                break;
            if (value == Psf1Sequence)
                inSequence = true;
            else if (!inSequence)
                characters[glyph].push_back(value);
        }
    }
    return characters;
}

CharacterTable ReadPsf2Table(std::span<const uint8_t> table, size_t glyphs)
{
    CharacterTable characters(glyphs);
    size_t at = 0;
    for (size_t glyph = 0; glyph < glyphs; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (at >= table.size())
                throw FontError("the Unicode table is cut short");
            if (table[at] == Psf2Separator) {
                ++at;
                break;
            }
            if (table[at] == Psf2Sequence) {
                inSequence = true;
                ++at;
                continue;
            }
            std::optional<char32_t> character = DecodeUtf8(table, at);
            if (!character)
                throw FontError("the Unicode table holds bytes that are no UTF-8 character (as an overlong form or a surrogate)");
            if (!inSequence)
                characters[glyph].push_back(*character);
        }
    }
    return characters;
}

FontSet PlaceGlyphs(std::span<const uint8_t> glyphData, size_t glyphs, const std::optional<CharacterTable>& table)
{
    FontSet font;
    auto take = [&](int code, size_t glyph) {
        std::copy_n(glyphData.begin() + glyph * CellHeight, CellHeight, font.glyphs[code].begin());
        font.present.set(code);
    };
    if (!table) {
        for (size_t glyph = 0; glyph < glyphs && glyph < size_t(CodeCount); ++glyph)
            take(int(glyph), glyph);
        return font;
    }
    for (size_t glyph = 0; glyph < glyphs; ++glyph)
        for (char32_t character : (*table)[glyph]) {
            std::optional<uint8_t> code = CodeOfUnicode(character);
            if (code && !font.present[*code])
                take(*code, glyph);
        }
    // Code 0 has no character of its own; a table that does not place it
    // leaves it where code page 437 has it, first.
    if (!font.present[0] && glyphs > 0)
        take(0, 0);
    return font;
}

std::string Count(uint64_t value)
{
    return std::to_string(value);
}

FontSet ReadPsf1(std::span<const uint8_t> bytes)
{
    if (bytes.size() < Psf1HeaderBytes)
        throw FontError("the PSF header is cut short");
    uint8_t mode = bytes[2];
    uint8_t height = bytes[3];
    if (height != CellHeight)
        throw FontError("cell height " + Count(height) + "; only 8 x 16 cells can be converted");
    size_t glyphs = (mode & Psf1Mode512) ? 512 : 256;
    size_t glyphBytes = glyphs * CellHeight;
    if (bytes.size() < Psf1HeaderBytes + glyphBytes)
        throw FontError("the glyphs are cut short: " + Count(bytes.size()) + " bytes, " +
                        Count(Psf1HeaderBytes + glyphBytes) + " needed");
    std::optional<CharacterTable> table;
    if (mode & (Psf1ModeTable | Psf1ModeSequences))
        table = ReadPsf1Table(bytes.subspan(Psf1HeaderBytes + glyphBytes), glyphs);
    return PlaceGlyphs(bytes.subspan(Psf1HeaderBytes, glyphBytes), glyphs, table);
}

FontSet ReadPsf2(std::span<const uint8_t> bytes)
{
    if (bytes.size() < Psf2HeaderBytes)
        throw FontError("the PSF header is cut short");
    uint32_t headerBytes = Little32(bytes, 8);
    uint32_t flags = Little32(bytes, 12);
    uint32_t glyphs = Little32(bytes, 16);
    uint32_t glyphSize = Little32(bytes, 20);
    uint32_t height = Little32(bytes, 24);
    uint32_t width = Little32(bytes, 28);
    if (width != CellWidth)
        throw FontError("cell width " + Count(width) + "; only 8 x 16 cells can be converted");
    if (height != CellHeight)
        throw FontError("cell height " + Count(height) + "; only 8 x 16 cells can be converted");
    if (glyphSize != CellHeight)
        throw FontError("glyphs of " + Count(glyphSize) + " bytes; an 8 x 16 glyph has 16");
    if (headerBytes < Psf2HeaderBytes || headerBytes > bytes.size())
        throw FontError("header size " + Count(headerBytes) + " does not fit the file");
    if (glyphs == 0)
        throw FontError("the font has no glyphs");
    uint64_t end = uint64_t(headerBytes) + uint64_t(glyphs) * CellHeight;
    if (end > bytes.size())
        throw FontError("the glyphs are cut short: " + Count(bytes.size()) + " bytes, " + Count(end) + " needed");
    std::optional<CharacterTable> table;
    if (flags & Psf2FlagTable)
        table = ReadPsf2Table(bytes.subspan(size_t(end)), glyphs);
    return PlaceGlyphs(bytes.subspan(headerBytes, size_t(glyphs) * CellHeight), glyphs, table);
}

void PutGlyphs(std::vector<uint8_t>& bytes, const FontSet& font)
{
    for (const GlyphLines& glyph : font.glyphs)
        bytes.insert(bytes.end(), glyph.begin(), glyph.end());
}

}  // namespace

FontSet ReadPsf(std::span<const uint8_t> bytes)
{
    if (bytes.size() >= 2 && bytes[0] == Psf1Magic[0] && bytes[1] == Psf1Magic[1])
        return ReadPsf1(bytes);
    if (bytes.size() >= 4 && std::equal(std::begin(Psf2Magic), std::end(Psf2Magic), bytes.begin()))
        return ReadPsf2(bytes);
    throw FontError("not a PSF font (no PSF1 or PSF2 magic number at the start)");
}

// 256 glyphs in code order, each listing its one code page 437 character.
std::vector<uint8_t> WritePsf1(const FontSet& font)
{
    std::vector<uint8_t> bytes = {Psf1Magic[0], Psf1Magic[1], Psf1ModeTable, CellHeight};
    PutGlyphs(bytes, font);
    for (int code = 0; code < CodeCount; ++code) {
        char32_t character = UnicodeOfCode(uint8_t(code));
        bytes.push_back(uint8_t(character));
        bytes.push_back(uint8_t(character >> 8));
        bytes.push_back(uint8_t(Psf1Separator));
        bytes.push_back(uint8_t(Psf1Separator >> 8));
    }
    return bytes;
}

std::vector<uint8_t> WritePsf2(const FontSet& font)
{
    std::vector<uint8_t> bytes(std::begin(Psf2Magic), std::end(Psf2Magic));
    for (uint32_t field : {0u, uint32_t(Psf2HeaderBytes), Psf2FlagTable, uint32_t(CodeCount), uint32_t(CellHeight),
                           uint32_t(CellHeight), uint32_t(CellWidth)})
        PutLittle32(bytes, field);
    PutGlyphs(bytes, font);
    for (int code = 0; code < CodeCount; ++code) {
        char32_t c = UnicodeOfCode(uint8_t(code));
        if (c < 0x80) {
            bytes.push_back(uint8_t(c));
        } else if (c < 0x800) {
            bytes.push_back(uint8_t(0xC0 | c >> 6));
            bytes.push_back(uint8_t(0x80 | (c & 0x3F)));
        } else {
            bytes.push_back(uint8_t(0xE0 | c >> 12));
            bytes.push_back(uint8_t(0x80 | (c >> 6 & 0x3F)));
            bytes.push_back(uint8_t(0x80 | (c & 0x3F)));
        }
        bytes.push_back(Psf2Separator);
    }
    return bytes;
}

}  // namespace fonts
