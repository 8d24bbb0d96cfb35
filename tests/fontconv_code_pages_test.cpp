// The DOS code pages: their tables held to glibc's iconv, the pictures of
// codes 1 to 31 and 127, the characters that a page shows twice; and a font
// through every format that names characters in every code page.
#include <gtest/gtest.h>

#include <iconv.h>

#include "fontformats/code_pages.h"
#include "fontformats/font_formats.h"
#include "tests/fontconv_checker.h"
#include "tests/fontconv_test_font.h"

using namespace fonts;

namespace {

// The character of one byte as iconv reads it, or none.
std::optional<char32_t> IconvCharacter(int codePage, uint8_t byte)
{
    iconv_t converter = iconv_open("UTF-32LE", ("CP" + std::to_string(codePage)).c_str());
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)) << "iconv knows no CP" << codePage;
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    char in = char(byte);
    unsigned char out[16];
    char* inAt = &in;
    char* outAt = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    size_t done = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
    iconv_close(converter);
    if (done == size_t(-1) || sizeof out - outLeft != 4)
        return std::nullopt;
    return char32_t(out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24);
}

}  // namespace

TEST(CodePages, TablesAreIconvs)
{
    const std::vector<int> expected = {437, 737, 775, 850, 852, 855, 857, 858, 860,
                                       861, 862, 863, 864, 865, 866, 869, 1125};
    EXPECT_EQ(CodePageNumbers(), expected);
    for (int number : CodePageNumbers()) {
        const CodePage& page = CodePageNumbered(number);
        for (int code = 32; code < 256; ++code) {
            if (code == 127)
                continue;
            EXPECT_EQ(page.CharacterOf(uint8_t(code)), IconvCharacter(number, uint8_t(code)))
                << "code page " << number << ", code " << code;
        }
    }
}

TEST(CodePages, ThePicturesOfCodes1To31And127AreThoseOfEveryPage)
{
    const CodePage& us = CodePageNumbered(437);
    EXPECT_EQ(us.CharacterOf(0), U'\0');
    EXPECT_EQ(us.CharacterOf(1), U'\u263A');
    EXPECT_EQ(us.CharacterOf(31), U'\u25BC');
    EXPECT_EQ(us.CharacterOf(127), U'\u2302');
    for (int number : CodePageNumbers())
        for (int code : {0, 1, 2, 14, 20, 21, 31, 127})
            EXPECT_EQ(CodePageNumbered(number).CharacterOf(uint8_t(code)), us.CharacterOf(uint8_t(code)))
                << "code page " << number << ", code " << code;
}

TEST(CodePages, CodesWithoutACharacterAndCharactersAtTwoCodes)
{
    // The codes that IBM left empty, as iconv has them.
    for (auto [number, code] : {std::pair{857, 0xD5}, {857, 0xE7}, {864, 0x9B}, {864, 0xFF}, {869, 0x80}, {869, 0x94}})
        EXPECT_FALSE(CodePageNumbered(number).CharacterOf(uint8_t(code))) << number << " " << code;
    // 864's percent sign is the Arabic one, as DOS draws it there.
    EXPECT_EQ(CodePageNumbered(864).CharacterOf('%'), U'\u066A');
    EXPECT_TRUE(CodePageNumbered(864).CodesOf('%').empty());
    // 850 has the pilcrow at F4h, beside the picture of code 14h: read into
    // both, written from its own.
    const CodePage& latin1 = CodePageNumbered(850);
    std::span<const CodePage::Entry> codes = latin1.CodesOf(U'\u00B6');
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].second, 0x14);
    EXPECT_EQ(codes[1].second, 0xF4);
    auto written = std::find_if(latin1.CharactersInOrder().begin(), latin1.CharactersInOrder().end(),
                                [](const CodePage::Entry& entry) { return entry.first == U'\u00B6'; });
    ASSERT_NE(written, latin1.CharactersInOrder().end());
    EXPECT_EQ(written->second, 0xF4);
    EXPECT_EQ(latin1.CharactersInOrder().size(), 254u);
    EXPECT_EQ(CodePageNumbered(857).CharactersInOrder().size(), 251u);
    EXPECT_EQ(CodePageNumbered(866).CharactersInOrder().size(), 256u);
    EXPECT_THROW(CodePageNumbered(1252), FontError);
}

// Each format that names characters, written in each code page and read
// back in it, holds the glyph of each code that has a character; read in
// another code page, the glyphs land at the codes of their characters there.
TEST(CodePages, EveryFormatNamedByCharacterReadsBackInEveryCodePage)
{
    const FontSet font = TestFont();
    for (FontFormat format : {FontFormat::Psf1, FontFormat::Psf2, FontFormat::Bdf, FontFormat::UnifontHex,
                              FontFormat::Hexdraw}) {
        for (int number : CodePageNumbers()) {
            SCOPED_TRACE(std::string(InfoOf(format).name) + " in code page " + std::to_string(number));
            const CodePage& page = CodePageNumbered(number);
            WriteOptions options;
            options.codePage = number;
            std::vector<uint8_t> file = WriteFont(format, font, options);
            FontRead read = ReadFont(format, file, number);
            EXPECT_EQ(read.codePage, number);
            EXPECT_EQ(read.leftOut.glyphs, 0u);
            for (int code = 0; code < CodeCount; ++code) {
                std::optional<char32_t> character = page.CharacterOf(uint8_t(code));
                if (!character && format != FontFormat::Bdf) {
                    EXPECT_FALSE(read.font.present[size_t(code)]) << "code " << code;
                    continue;
                }
                // The formats that write a character once write it from the
                // page's own code, and read it into both.
                std::span<const CodePage::Entry> codes = character ? page.CodesOf(*character)
                                                                   : std::span<const CodePage::Entry>();
                bool once = format == FontFormat::UnifontHex || format == FontFormat::Hexdraw;
                int from = once && codes.size() == 2 ? codes[1].second : code;
                EXPECT_TRUE(read.font.present[size_t(code)]) << "code " << code;
                EXPECT_EQ(read.font.glyphs[size_t(code)], font.glyphs[size_t(from)]) << "code " << code;
            }
            // In code page 437 each glyph is at the code of its character
            // there, and the others are counted.
            FontRead in437 = ReadFont(format, file, 437);
            size_t notIn437 = 0;
            for (int code = 32; code < CodeCount; ++code) {
                std::optional<char32_t> character = page.CharacterOf(uint8_t(code));
                if (!character || (code == 127))
                    continue;
                std::span<const CodePage::Entry> there = CodePageNumbered(437).CodesOf(*character);
                if (there.empty()) {
                    ++notIn437;
                    continue;
                }
                if (page.CodesOf(*character).size() == 1 && CodePageNumbered(437).CodesOf(*character).size() == 1) {
                    EXPECT_EQ(in437.font.glyphs[there[0].second], font.glyphs[size_t(code)]) << "code " << code;
                }
            }
            if (format == FontFormat::Bdf && number == 437)
                continue;
            EXPECT_EQ(in437.leftOut.glyphs, notIn437);
            if (notIn437 > 0) {
                EXPECT_EQ(in437.leftOut.kept, notIn437);
            }
        }
    }
}

// The glyphs that a code page leaves out are counted, with the code page
// that keeps the most of them; of those that keep as many, the one that
// keeps more of the whole font (866 and 855 both have the Cyrillic A, only
// 866 the square root too).
TEST(CodePages, TheGlyphsLeftOutNameTheCodePageThatKeepsTheMost)
{
    const std::string rows(32, '0');
    FontRead read = ReadFont(FontFormat::UnifontHex, Bytes("0410:" + rows + "\n221A:" + rows + "\n4E00:" + rows + rows + "\n"), 437);
    EXPECT_EQ(read.leftOut.glyphs, 2u);
    EXPECT_EQ(read.leftOut.keepsMost, 866);
    EXPECT_EQ(read.leftOut.kept, 1u);
    EXPECT_TRUE(read.font.present[0xFB]);
    read = ReadFont(FontFormat::UnifontHex, Bytes("0041:" + rows + "\n4E00:" + rows + rows + "\n"), 866);
    EXPECT_EQ(read.leftOut.glyphs, 1u);
    EXPECT_EQ(read.leftOut.keepsMost, 0);
}
