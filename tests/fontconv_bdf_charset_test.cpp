// BDF fonts in other character sets than Unicode: each glyph's encoding read
// through the font's CHARSET_REGISTRY and CHARSET_ENCODING (or its name's),
// so that it reaches the code of its character in code page 437 or none;
// and the tables of the character sets held to iconv.
#include <gtest/gtest.h>

#include "fontformats/font_formats.h"
#include "tests/fontconv_checker.h"

using namespace fonts;

namespace {

// A glyph of one row, which tells the glyphs apart.
GlyphLines Marked(uint8_t row)
{
    GlyphLines glyph{};
    glyph[8] = row;
    return glyph;
}

}  // namespace

TEST(BdfCharset, EncodingsAreReadInTheFontsCharacterSet)
{
    // KOI8-R: E1 is the Cyrillic A, which code page 437 lacks (and not á,
    // code A0h, as Unicode's E1 would be); 80 is the box line U+2500, code
    // C4h; 9C the degree sign, F8h. ISO 8859-1: E1 is á. CP437 is itself,
    // its byte 1 the smiling face rather than iconv's control. JIS X0201: 5C
    // is the yen sign, 9Dh; B1 a katakana letter, none of code page 437.
    // Windows-1258: A is A, E1 is á.
    struct Case {
        const char* what;
        std::string fontName, properties;
        std::vector<int> encodings;
        std::vector<std::pair<int, int>> codes;  // code and the encoding whose glyph it gets
    };
    const Case cases[] = {
        {"KOI8-R by its properties", "koi", Koi8r, {0x41, 0xE1, 0x80, 0x9C}, {{0x41, 0x41}, {0xC4, 0x80}, {0xF8, 0x9C}}},
        {"KOI8-R by its name", "-misc-fixed-medium-r-normal--16-160-75-75-c-80-koi8-r", "", {0xE1, 0x80}, {{0xC4, 0x80}}},
        {"ISO 8859-1", "-misc-fixed-medium-r-normal--16-160-75-75-c-80-iso8859-1", "", {0xE1, 0xB0}, {{0xA0, 0xE1}, {0xF8, 0xB0}}},
        {"code page 437", "cp", "CHARSET_REGISTRY \"IBM\"\nCHARSET_ENCODING \"CP437\"\n", {0x01, 0xE1, 0xFE}, {{0x01, 0x01}, {0xE1, 0xE1}, {0xFE, 0xFE}}},
        {"JIS X0201", "-misc-fixed-medium-r-normal--14-130-75-75-c-70-jisx0201.1976-0", "", {0x41, 0x5C, 0xB1}, {{0x41, 0x41}, {0x9D, 0x5C}}},
        {"Windows-1258, whose letters iconv holds back for an accent to follow", "v", "CHARSET_REGISTRY \"MICROSOFT\"\nCHARSET_ENCODING \"CP1258\"\n", {0x41, 0xE1}, {{0x41, 0x41}, {0xA0, 0xE1}}},
        {"Unicode, as a font without a character set", "plain", "", {0xE1, 0x2500}, {{0xA0, 0xE1}, {0xC4, 0x2500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontSet font = ReadBdf(Bdf(c.fontName, c.properties, c.encodings), CodePageNumbered(437)).font;
        EXPECT_EQ(font.present.count(), c.codes.size());
        for (const auto& [code, encoding] : c.codes) {
            EXPECT_TRUE(font.present[size_t(code)]) << "code " << code;
            EXPECT_EQ(font.glyphs[size_t(code)], Marked(uint8_t(encoding))) << "code " << code;
        }
    }
}

TEST(BdfCharset, FontsWithoutACodePage437CharacterOrInAnUnknownSetAreRefused)
{
    // Cyrillic letters alone: nothing of code page 437.
    EXPECT_THROW(ReadBdf(Bdf("koi", Koi8r, {0xE1, 0xE2}), CodePageNumbered(437)).font, FontError);
    try {
        ReadBdf(Bdf("x", "CHARSET_REGISTRY \"NOSUCHSET\"\nCHARSET_ENCODING \"7\"\n", {0x41}), CodePageNumbered(437));
        ADD_FAILURE() << "read";
    } catch (const FontError& error) {
        EXPECT_STREQ(error.what(),
                     "the character set NOSUCHSET-7 (CHARSET_REGISTRY, CHARSET_ENCODING) is none that iconv knows");
    }
}

using BdfCharsetTool = CheckerFolder;

TEST_F(BdfCharsetTool, AKoi8rFontConvertsWithItsBoxLineAndWithoutItsCyrillic)
{
    WriteFileBytes(File("koi8r.bdf"), Bdf("koi", Koi8r, {0x41, 0xE1, 0x80}));
    WriteFileBytes(File("base.f16"), std::vector<uint8_t>(4096));
    ASSERT_EQ(Run({FONTCONV_PATH, File("koi8r.bdf"), File("out.f16"), "--base", File("base.f16")}), 0) << err;
    std::vector<uint8_t> glyphs = ReadFileBytes(File("out.f16"));
    ASSERT_EQ(glyphs.size(), 4096u);
    EXPECT_EQ(glyphs[0xC4 * 16 + 8], 0x80);
    EXPECT_EQ(glyphs[0x41 * 16 + 8], 0x41);
    EXPECT_EQ(glyphs[0xA0 * 16 + 8], 0);  // á stays the base's
    EXPECT_EQ(out, "");
    // The Cyrillic letter is not lost without a word.
    EXPECT_EQ(err, "Codes 0 to 64, 66 to 195, 197 to 255 from " + File("base.f16").string() +
                       "; 1 of the font's glyphs is not in code page 437; --codepage 855 keeps it\n");

    WriteFileBytes(File("other.bdf"), Bdf("x", "CHARSET_REGISTRY \"NOSUCHSET\"\nCHARSET_ENCODING \"7\"\n", {0x41}));
    EXPECT_EQ(Run({FONTCONV_PATH, File("other.bdf"), File("other.f16")}), 1);
    EXPECT_EQ(err, "fontconv: " + File("other.bdf").string() +
                       ": the character set NOSUCHSET-7 (CHARSET_REGISTRY, CHARSET_ENCODING) is none that iconv knows\n");
    EXPECT_FALSE(std::filesystem::exists(File("other.f16")));
}

// The tables kept in the tree are those that make_charset_tables writes from
// this machine's iconv now: every set that iconv -l names, each byte as iconv
// reads it.
TEST_F(BdfCharsetTool, TablesAreIconvs)
{
    ASSERT_EQ(Run({MAKE_CHARSET_TABLES, File("charset_tables.cpp")}), 0) << err;
    const std::string made = ReadFileText(File("charset_tables.cpp")), kept = ReadFileText(CHARSET_TABLES);
    ASSERT_FALSE(made.empty());
    size_t line = 1;
    for (size_t at = 0; at < made.size() && at < kept.size() && made[at] == kept[at]; ++at)
        line += made[at] == '\n';
    EXPECT_TRUE(made == kept) << CHARSET_TABLES << " differs at line " << line
                              << " from what iconv gives now: the target charset_tables writes it anew";
}
