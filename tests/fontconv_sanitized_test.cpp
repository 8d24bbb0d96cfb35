// The converter's readers over mutated files, built with AddressSanitizer and
// UndefinedBehaviorSanitizer: valid files of every format, changed at random
// (bytes flipped, replaced, inserted, cut out, the file cut short, numbers
// and keywords of the text formats swapped), each in a heap block of exactly
// its length. A reader may refuse a file only with FontError; anything else,
// a read outside the block or undefined behaviour stops the test.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>

#include "fontformats/font_formats.h"
#include "tests/fontconv_cpi_files.h"

using namespace fonts;

namespace {

FontSet MixedFont()
{
    FontSet font;
    std::mt19937 random(4437);
    for (auto& glyph : font.glyphs)
        for (uint8_t& line : glyph)
            line = uint8_t(random() % 3 == 0 ? 0 : random());
    font.present.set();
    return font;
}

// A file to mutate, and how many mutations of it to read. The text formats
// take a thousand times as long to read as the binary ones; their whole files
// get fewer rounds, and most go to short files of the same form, whose
// mutations reach the same paths.
struct Seed {
    FontFormat format;
    std::vector<uint8_t> bytes;
    int rounds;
    bool gzipped = false;
};

// The text from its start to the end of the line that holds from, then the
// text from the line that holds to on.
std::vector<uint8_t> Shortened(const std::vector<uint8_t>& whole, const std::string& from, const std::string& to)
{
    std::string text(whole.begin(), whole.end());
    size_t cut = text.find('\n', text.find(from)) + 1;
    size_t resume = text.rfind('\n', text.find(to)) + 1;
    std::string shortened = text.substr(0, cut) + text.substr(resume);
    return std::vector<uint8_t>(shortened.begin(), shortened.end());
}

// The first glyphs of a file whose glyphs are separated by the given text.
std::vector<uint8_t> FirstGlyphs(const std::vector<uint8_t>& whole, const std::string& separator, int glyphs)
{
    std::string text(whole.begin(), whole.end());
    size_t end = 0;
    for (int i = 0; i < glyphs; ++i)
        end = text.find(separator, end) + separator.size();
    return std::vector<uint8_t>(text.begin(), text.begin() + long(end));
}

std::vector<uint8_t> Replaced(const std::vector<uint8_t>& whole, const std::string& from, const std::string& to)
{
    std::string text(whole.begin(), whole.end());
    text.replace(text.find(from), from.size(), to);
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<Seed> Seeds()
{
    const FontSet font = MixedFont();
    const std::vector<uint8_t> bdf = WriteBdf(font, "Mixed", CodePageNumbered(437)), pascal = WritePascal(font, "Mixed"),
                               c = WriteCArray(font, "Mixed"), hex = WriteHex(font, CodePageNumbered(437)), draw = WriteDraw(font, CodePageNumbered(437));
    // A KOI8-R font, whose encodings are read through iconv.
    const std::vector<uint8_t> koi8 =
        Shortened(Replaced(Replaced(bdf, "\"IBM\"", "\"KOI8\""), "ENCODING \"CP437\"", "ENCODING \"R\""), "CHARS ",
                  "STARTCHAR uni25A0");
    // A code page of three fonts and a printer's, in each form of the CPI
    // files.
    const std::vector<CpiPage> cpi = {{850, {PatternFont(8, 1), PatternFont(16, 2), PatternFont(14, 3)}},
                                      {437, {PatternFont(16, 4)}, 2}};
    return {
        {FontFormat::EditorFile, WriteEditorFile(font), 5000},
        {FontFormat::Raw, WriteRaw(font), 5000},
        {FontFormat::Psf1, WritePsf1(font, CodePageNumbered(437)), 5000},
        {FontFormat::Psf2, WritePsf2(font, CodePageNumbered(437)), 5000},
        {FontFormat::Psf2, Gzip(WritePsf2(font, CodePageNumbered(437))), 5000, true},
        {FontFormat::PngSheet, WritePngSheet(font, 1), 5000},
        {FontFormat::PngSheet, WritePngSheet(font, 2), 500},
        {FontFormat::Bdf, bdf, 500},
        {FontFormat::Bdf, Shortened(bdf, "CHARS", "STARTCHAR uni25A0"), 25000},
        {FontFormat::Pascal, pascal, 500},
        {FontFormat::Pascal, Shortened(pascal, "{34}", "{254}"), 25000},
        {FontFormat::CArray, c, 500},
        {FontFormat::CArray, Shortened(c, "/* 1 */", "/* 254 */"), 25000},
        {FontFormat::Bdf, koi8, 10000},
        {FontFormat::UnifontHex, hex, 2000},
        {FontFormat::UnifontHex, FirstGlyphs(hex, "\n", 6), 25000},
        {FontFormat::Hexdraw, draw, 300},
        {FontFormat::Hexdraw, FirstGlyphs(draw, "\n\n", 3), 25000},
        {FontFormat::Cpi, CpiFile(CpiForm::Dos, cpi), 5000},
        {FontFormat::Cpi, CpiFile(CpiForm::WindowsNt, cpi), 5000},
        {FontFormat::Cpi, CpiFile(CpiForm::DrDos, cpi), 5000},
        {FontFormat::Cpi, CpiFile(CpiForm::OneCodePage, cpi), 5000},
    };
}

// Words and numbers that steer the text readers into their rarer paths.
const char* const Tokens[] = {"STARTCHAR x\n", "ENDCHAR\n", "BBX 8 16 0 -4\n", "BBX 9 2 -1 20\n", "BITMAP\n",
                              "ENCODING 65\n", "ENCODING -1\n", "FONTBOUNDINGBOX 8 16 0 -4\n", "ENDFONT\n",
                              "99999999999", "-2147483648", "FF", "\n", ",", "{", "}", "(*", "/*", "$", "0x",
                              "..", ";", "=", ")", "(", "0", "255", "256", "\xFF", "\xFE", ":", "0041:",
                              "1F600:", "#", "-", "\t", "########", "\n\n", "CHARSET_REGISTRY \"X\"\n",
                              "CHARSET_ENCODING \"5\"\n"};

std::vector<uint8_t> Mutate(const std::vector<uint8_t>& seed, std::mt19937& random)
{
    std::vector<uint8_t> bytes = seed;
    int changes = 1 + int(random() % 4);
    for (int i = 0; i < changes; ++i) {
        size_t at = bytes.empty() ? 0 : random() % bytes.size();
        switch (random() % 7) {
        case 0:
            if (!bytes.empty())
                bytes[at] ^= uint8_t(1 << random() % 8);
            break;
        case 1:
            if (!bytes.empty())
                bytes[at] = uint8_t(random());
            break;
        case 2:
            bytes.insert(bytes.begin() + long(at), uint8_t(random()));
            break;
        case 3:
            bytes.erase(bytes.begin() + long(at), bytes.begin() + long(std::min(bytes.size(), at + random() % 64)));
            break;
        case 4:
            bytes.resize(at);
            break;
        case 5: {
            std::string token = Tokens[random() % std::size(Tokens)];
            bytes.insert(bytes.begin() + long(at), token.begin(), token.end());
            break;
        }
        default:
            // The header's fields are where binary readers decide the most.
            if (bytes.size() > 32)
                bytes[random() % 32] = uint8_t(random() % 2 ? random() : random() % 32);
            break;
        }
    }
    return bytes;
}

}  // namespace

TEST(FontReadersSanitized, MutatedFilesAreReadOrRefusedWithAMessage)
{
    std::vector<Seed> seeds = Seeds();
    std::mt19937 random(1207);
    int read = 0, refused = 0;
    auto start = std::chrono::steady_clock::now();
    for (const Seed& seed : seeds) {
        for (int round = 0; round < seed.rounds; ++round) {
            std::vector<uint8_t> mutated = Mutate(seed.bytes, random);
            std::unique_ptr<uint8_t[]> block(new uint8_t[mutated.size()]);
            std::copy(mutated.begin(), mutated.end(), block.get());
            try {
                std::span<const uint8_t> bytes(block.get(), mutated.size());
                if (seed.gzipped) {
                    std::vector<uint8_t> unpacked = Gunzip(bytes);
                    std::unique_ptr<uint8_t[]> inner(new uint8_t[unpacked.size()]);
                    std::copy(unpacked.begin(), unpacked.end(), inner.get());
                    ReadFont(seed.format, std::span<const uint8_t>(inner.get(), unpacked.size()));
                } else {
                    ReadFont(seed.format, bytes);
                }
                ++read;
            } catch (const FontError& error) {
                ASSERT_NE(std::string(error.what()), "");
                ASSERT_EQ(std::string(error.what()).find('\n'), std::string::npos) << error.what();
                ++refused;
            }
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Both outcomes must be common, or the mutations test nothing.
    EXPECT_GT(read, 1000);
    EXPECT_GT(refused, 10000);
    std::printf("%d mutated files: %d read, %d refused, %.1f s\n", read + refused, read, refused, seconds);
}
