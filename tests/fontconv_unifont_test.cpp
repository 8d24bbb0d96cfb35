// GNU Unifont's hex form and the hexdraw drawing: their lines, files as
// Unifont holds them, the refusals of damaged ones, and our files read and
// written by unifont-bin's own tools (hexdraw both ways, hex2bdf,
// unihex2png).
#include <gtest/gtest.h>

#include <png.h>

#include <set>

#include "fontformats/code_pages.h"
#include "fontformats/font_formats.h"
#include "tests/fontconv_checker.h"
#include "tests/fontconv_test_font.h"

using namespace fonts;

namespace {

const GlyphLines LetterA = {0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0, 0, 0, 0};

}  // namespace

TEST(UnifontFormats, HexLineAndDrawingOfTheLetterA)
{
    FontSet font;
    font.glyphs[65] = LetterA;
    std::string hex = Text(WriteHex(font, CodePageNumbered(437)));
    EXPECT_NE(hex.find("\n0041:000010386CC6C6FEC6C6C6C600000000\n"), std::string::npos);
    EXPECT_TRUE(hex.starts_with("0000:00000000000000000000000000000000\n0020:"));
    EXPECT_TRUE(hex.ends_with("\n266B:00000000000000000000000000000000\n"));  // code 14, the highest character
    EXPECT_EQ(std::count(hex.begin(), hex.end(), '\n'), 256);

    std::string draw = Text(WriteDraw(font, CodePageNumbered(437)));
    EXPECT_NE(draw.find("\n\n0041:\t--------\n\t--------\n\t---#----\n\t--###---\n\t-##-##--\n\t##---##-\n"
                        "\t##---##-\n\t#######-\n\t##---##-\n\t##---##-\n\t##---##-\n\t##---##-\n"
                        "\t--------\n\t--------\n\t--------\n\t--------\n\n0042:"),
              std::string::npos);
    EXPECT_EQ(std::count(draw.begin(), draw.end(), '\n'), 256 * 17);
}

TEST(UnifontFormats, FilesAsUnifontHoldsThemAreReadForTheirCodePage437Glyphs)
{
    auto rows = [](int value) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", value);
        std::string text;
        for (int row = 0; row < CellHeight; ++row)
            text += digits;
        return text;
    };
    // Wide glyphs and characters of other planes, which code page 437 lacks,
    // are passed over; lower-case digits, CR LF and empty lines are read, and
    // the first glyph of a character counts.
    const std::string hex = "0041:00001038"
                            "6cc6c6fec6c6c6c600000000\r\n"
                            "\n"
                            "2500:000000000000000000FF000000000000\n"
                            "4E00:" +
                            std::string(64, '0') + "\n"
                                                   "1F600:" +
                            std::string(64, 'F') + "\n"
                                                   "0041:FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\n"
                                                   "0042:" +
                            rows(0x11) + "  \t\n";  // blanks that an editor left at the end
    FontSet font = ReadHex(Bytes(hex), CodePageNumbered(437)).font;
    EXPECT_EQ(font.present.count(), 3u);
    GlyphLines elevens;
    elevens.fill(0x11);
    EXPECT_EQ(font.glyphs[66], elevens);
    EXPECT_EQ(font.glyphs[65], LetterA);
    GlyphLines line{};
    line[9] = 0xFF;
    EXPECT_EQ(font.glyphs[196], line);

    std::string draw = "0041:\t--------\n";
    for (int row = 1; row < CellHeight; ++row)
        draw += row == 5 ? "\t########\r\n" : "\t--------\n";
    draw += "\n4E00:\t" + std::string(16, '#') + "\n";
    for (int row = 1; row < CellHeight; ++row)
        draw += "\t" + std::string(16, '-') + "\n";
    font = ReadDraw(Bytes(draw), CodePageNumbered(437)).font;
    EXPECT_EQ(font.present.count(), 1u);
    GlyphLines bar{};
    bar[5] = 0xFF;
    EXPECT_EQ(font.glyphs[65], bar);
}

TEST(UnifontFormats, DamagedFilesAreRefusedWithTheirLine)
{
    std::string rows(32, '0');
    std::string drawn = "0041:\t--------\n";
    for (int row = 1; row < CellHeight; ++row)
        drawn += "\t--------\n";
    struct Damaged {
        FontFormat format;
        std::string text, message;
    };
    const Damaged cases[] = {
        {FontFormat::UnifontHex, "0041:" + rows + "\n0042" + rows + "\n",
         "line 2: a line must be a character's number, a colon and the glyph's rows"},
        {FontFormat::UnifontHex, "041:" + rows + "\n", "line 1: \"041\" is not a character's number"},
        {FontFormat::UnifontHex, "11FFFF:" + rows + "\n", "beyond the last Unicode character"},
        {FontFormat::UnifontHex, "00G1:" + rows + "\n", "\"00G1\" is not a hexadecimal character number"},
        {FontFormat::UnifontHex, "0041:" + rows.substr(1) + "\n", "31 digits of glyph rows"},
        {FontFormat::UnifontHex, "0041:" + rows.substr(1) + "x\n", "line 1: \"x\" in column 37 is not a hexadecimal digit"},
        {FontFormat::UnifontHex, "0041:" + rows.substr(2) + "\u20AC\n",
         "line 1: \"\u20AC\" in column 36 is not a hexadecimal digit"},
        {FontFormat::UnifontHex, "0041:" + rows.substr(2) + "\xFF"
                                                            "0\n",
         "line 1: \"byte 255\" in column 36 is not a hexadecimal digit"},
        {FontFormat::UnifontHex, "2500:" + rows + rows + "\n", "line 1: U+2500 is 16 pixels wide"},
        {FontFormat::UnifontHex, "4E00:" + rows + rows + "\n", "no glyph of the file is a character of code page 437"},
        {FontFormat::UnifontHex, "", "no glyph of the file is a character of code page 437"},
        {FontFormat::Hexdraw, drawn.substr(0, drawn.size() - 10), "the file ends inside the glyph of U+0041"},
        {FontFormat::Hexdraw, "0041\t--------\n", "line 1: a glyph must begin with its character"},
        {FontFormat::Hexdraw, "0041:\t-------\n", "line 1: a glyph of 7 columns"},
        {FontFormat::Hexdraw, drawn.substr(0, 26) + "---\n" + drawn.substr(35), "line 3: a row of 3 pixels"},
        {FontFormat::Hexdraw, drawn.substr(0, 26) + "--+-----" + drawn.substr(34),
         "line 3: \"--+-----\" is not a row of - and #"},
        {FontFormat::Hexdraw, "2500:\t" + std::string(16, '-') + "\n", "the file ends inside the glyph of U+2500"},
    };
    for (const Damaged& damaged : cases) {
        SCOPED_TRACE(damaged.text.substr(0, 60));
        try {
            ReadFont(damaged.format, Bytes(damaged.text));
            ADD_FAILURE() << "read";
        } catch (const FontError& error) {
            EXPECT_NE(std::string(error.what()).find(damaged.message), std::string::npos) << error.what();
        }
    }
}

namespace {

using UnifontTools = CheckerFolder;

}  // namespace

TEST_F(UnifontTools, HexdrawDrawsOurHexAsWeDoAndReadsOurDrawingAsWeDo)
{
    ConvertFromRaw(TestFont(), "font.hex");
    ConvertFromRaw(TestFont(), "font.draw");
    std::string hex = ReadFileText(File("font.hex")), draw = ReadFileText(File("font.draw"));
    ASSERT_EQ(Run({"sh", "-c", "hexdraw < \"$0\"", File("font.hex")}), 0) << err;
    EXPECT_EQ(out, draw);
    ASSERT_EQ(Run({"sh", "-c", "hexdraw < \"$0\"", File("font.draw")}), 0) << err;
    EXPECT_EQ(out, hex);
    // And what hexdraw makes of a drawing edited by hand reads back as it
    // was drawn: a glyph of A turned into a bar.
    std::string edited = draw;
    size_t at = edited.find("0041:");
    ASSERT_NE(at, std::string::npos);
    for (int row = 0; row < CellHeight; ++row) {
        at = edited.find('\t', at) + 1;
        edited.replace(at, 8, row == 3 ? "########" : "--------");
    }
    WriteFileBytes(File("edited.txt"), Bytes(edited));
    ASSERT_EQ(Run({"sh", "-c", "hexdraw < \"$0\"", File("edited.txt")}), 0) << err;
    FontSet read = ReadHex(Bytes(out), CodePageNumbered(437)).font;
    GlyphLines bar{};
    bar[3] = 0xFF;
    EXPECT_EQ(read.glyphs[65], bar);
    EXPECT_EQ(ReadDraw(Bytes(edited), CodePageNumbered(437)).font.glyphs, read.glyphs);
}

TEST_F(UnifontTools, Hex2bdfMakesABdfOfTheSameGlyphs)
{
    ConvertFromRaw(TestFont(), "font.hex");
    ASSERT_EQ(Run({"sh", "-c", "hex2bdf < \"$0\"", File("font.hex")}), 0) << err;
    // Unifont's BDF has a box 16 wide for its wide glyphs and its baseline
    // under scan line 14; each glyph of ours is 8 x 16 in it.
    EXPECT_NE(out.find("FONTBOUNDINGBOX 16 16 0 -2\n"), std::string::npos);
    FontSet read = ReadBdf(Bytes(out), CodePageNumbered(437)).font;
    EXPECT_TRUE(read.present.all());
    EXPECT_EQ(read.glyphs, TestFont().glyphs);
}

// In code page 437 and in three with other scripts (Greek, Arabic, Cyrillic):
// each character of the page drawn as the glyph of its code (of the page's
// own code where a picture shows it too).
TEST_F(UnifontTools, Unihex2pngDrawsEachGlyphOfOurHex)
{
    const FontSet font = TestFont();
    for (int number : {437, 737, 864, 866}) {
        SCOPED_TRACE("code page " + std::to_string(number));
        const CodePage& codePage = CodePageNumbered(number);
        ConvertFromRaw(font, "font.hex", {"--codepage", std::to_string(number)});
        // unihex2png draws a page of 256 characters, 16 to a column: character
        // 256 * page + 16 * i + j with its top left pixel at x 52 + 32 * i,
        // y 39 + 32 * j, set pixels black.
        std::set<unsigned> pages;
        for (const auto& [character, code] : codePage.CharactersInOrder())
            pages.insert(unsigned(character) >> 8);
        size_t checked = 0;
        for (unsigned page : pages) {
            SCOPED_TRACE("page " + std::to_string(page));
            std::string picture = File("page.png");
            char hex[8];  // unihex2png takes the page in hexadecimal
            std::snprintf(hex, sizeof hex, "%X", page);
            ASSERT_EQ(Run({"unihex2png", "-i", File("font.hex"), "-o", picture, "-p", hex}), 0) << err;
            PngPixels gray = ReadPngPixels(picture, PNG_FORMAT_GRAY);
            ASSERT_EQ(gray.width, 560u);
            ASSERT_EQ(gray.height, 544u);
            for (const auto& [character, code] : codePage.CharactersInOrder()) {
                if (unsigned(character) >> 8 != page)
                    continue;
                size_t left = 52 + 32 * (character >> 4 & 15), top = 39 + 32 * (character & 15);
                for (int row = 0; row < CellHeight; ++row)
                    for (int column = 0; column < CellWidth; ++column) {
                        bool set = font.glyphs[code][size_t(row)] & (0x80 >> column);
                        uint8_t pixel = gray.bytes[(top + size_t(row)) * gray.width + left + size_t(column)];
                        ASSERT_EQ(pixel < 128, set) << "code " << int(code) << " pixel " << column << ", " << row;
                    }
                ++checked;
            }
        }
        EXPECT_EQ(checked, codePage.CharactersInOrder().size());
    }
}
