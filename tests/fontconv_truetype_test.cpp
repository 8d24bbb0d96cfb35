// The TrueType writer: the outlines it makes from the pixels, and its font as
// the programs that take it see it (OTS, the sanitizer that browsers run on
// web fonts; fontTools; FreeType in mono mode; Chromium showing it as a web
// font), each of which must give back every pixel of every glyph, and
// fontforge's validation, which must find nothing.
#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "fontformats/code_page_437.h"
#include "fontformats/font_formats.h"
#include "tests/fontconv_checker.h"
#include "tests/fontconv_test_font.h"
#include "fontformats/pixel_outline.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace fonts;

namespace {

constexpr int BaselineRow = 12;

GlyphLines Drawn(const std::vector<std::string>& rows)
{
    GlyphLines glyph{};
    for (size_t row = 0; row < rows.size(); ++row)
        for (size_t column = 0; column < rows[row].size(); ++column)
            if (rows[row][column] == '#')
                glyph[row] |= uint8_t(0x80 >> column);
    return glyph;
}

// The winding number of the outline around the centre of a pixel: the
// vertical edges to the right of it that its row crosses, + 1 going down.
int Winding(const std::vector<Contour>& contours, int column, int row)
{
    double x = column + 0.5, y = BaselineRow - row - 0.5;
    int winding = 0;
    for (const Contour& contour : contours)
        for (size_t i = 0; i < contour.size(); ++i) {
            OutlinePoint from = contour[i], to = contour[(i + 1) % contour.size()];
            if (from.x == to.x && from.x > x && std::min(from.y, to.y) < y && std::max(from.y, to.y) > y)
                winding += to.y < from.y ? 1 : -1;
        }
    return winding;
}

// What every outline must be: exactly the set pixels filled once, with
// nothing wound the other way round a set pixel, and a point only where
// the boundary turns.
void ExpectOutlineOfThePixels(const GlyphLines& glyph, const std::vector<Contour>& contours)
{
    for (int row = 0; row < CellHeight; ++row)
        for (int column = 0; column < CellWidth; ++column) {
            bool set = glyph[size_t(row)] & (0x80 >> column);
            ASSERT_EQ(Winding(contours, column, row), set ? 1 : 0) << "pixel " << column << ", " << row;
        }
    for (const Contour& contour : contours) {
        ASSERT_GE(contour.size(), 4u);
        for (size_t i = 0; i < contour.size(); ++i) {
            OutlinePoint a = contour[i], b = contour[(i + 1) % contour.size()], c = contour[(i + 2) % contour.size()];
            bool abHorizontal = a.y == b.y, bcHorizontal = b.y == c.y;
            ASSERT_TRUE(abHorizontal != (a.x == b.x)) << "a step that is not along one axis";
            ASSERT_NE(abHorizontal, bcHorizontal) << "a point where the boundary goes straight on";
        }
    }
}

// Twice the signed area in pixels; positive for a clockwise contour (y up).
int ClockwiseArea(const Contour& contour)
{
    int area = 0;
    for (size_t i = 0; i < contour.size(); ++i) {
        OutlinePoint a = contour[i], b = contour[(i + 1) % contour.size()];
        area += (b.x - a.x) * (b.y + a.y);
    }
    return area;
}

FontSet ConsoleFont()
{
    return ReadPsf(Gunzip(ReadFileBytes(DefaultConsoleFontPath)), CodePageNumbered(437)).font;
}

// A chessboard in every glyph: every pixel touches its neighbours only at
// corners, and the outlines are the most data that 256 glyphs can have.
FontSet ChessboardFont()
{
    FontSet chessboard;
    for (int code = 0; code < CodeCount; ++code)
        for (int row = 0; row < CellHeight; ++row)
            chessboard.glyphs[size_t(code)][size_t(row)] = row % 2 ? 0x55 : 0xAA;
    return chessboard;
}

}  // namespace

TEST(PixelOutline, ShapesMergeIntoOneContourEachAndHolesWindTheOtherWay)
{
    struct Shape {
        const char* what;
        std::vector<std::string> rows;
        std::vector<int> areas;  // of the contours, twice the pixels, negative for a hole
    };
    const Shape shapes[] = {
        {"nothing", {}, {}},
        {"one pixel", {"#"}, {2}},
        {"the whole cell", std::vector<std::string>(16, "########"), {256}},
        {"a ring", {"###", "#-#", "###"}, {18, -2}},
        {"an L", {"#", "#", "##"}, {8}},
        {"corners that touch", {"#-", "-#"}, {2, 2}},
        {"two rings that share a corner", {"###", "#-#", "###", "---###", "---#-#", "---###"}, {18, -2, 18, -2}},
        {"a chessboard row", {"#-#-#-#-", "-#-#-#-#"}, {2, 2, 2, 2, 2, 2, 2, 2}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        GlyphLines glyph = Drawn(shape.rows);
        std::vector<Contour> contours = GlyphOutline(glyph, BaselineRow);
        ExpectOutlineOfThePixels(glyph, contours);
        std::vector<int> areas;
        for (const Contour& contour : contours)
            areas.push_back(ClockwiseArea(contour));
        std::sort(areas.rbegin(), areas.rend());
        std::vector<int> expected = shape.areas;
        std::sort(expected.rbegin(), expected.rend());
        EXPECT_EQ(areas, expected);
    }
    EXPECT_EQ(GlyphOutline(Drawn(std::vector<std::string>(16, "########")), BaselineRow)[0],
              (Contour{{0, 12}, {8, 12}, {8, -4}, {0, -4}}));
}

TEST(PixelOutline, EveryGlyphOfTwoFontsIsItsPixels)
{
    for (const FontSet& font : {TestFont(), ConsoleFont()})
        for (int code = 0; code < CodeCount; ++code) {
            SCOPED_TRACE("code " + std::to_string(code));
            ExpectOutlineOfThePixels(font.glyphs[size_t(code)], GlyphOutline(font.glyphs[size_t(code)], BaselineRow));
        }
}

namespace {

// Each code's character, as the checker and the page look them up.
std::string CharacterTable()
{
    std::string table;
    for (int code = 0; code < CodeCount; ++code) {
        char line[16];
        std::snprintf(line, sizeof line, "%d %X\n", code, unsigned(UnicodeFromCodePage437(uint8_t(code))));
        table += line;
    }
    return table;
}

// A glyph's rows as the checker prints them, in hexadecimal.
std::string RowsOf(const GlyphLines& glyph)
{
    std::string rows;
    for (uint8_t row : glyph) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", row);
        rows += hex;
    }
    return rows;
}

class TrueTypeFont : public CheckerFolder {
protected:
    void ExpectSamePixelsInChromium(const FontSet& font, const fs::path& kept);
};

}  // namespace

TEST_F(TrueTypeFont, OtsFontToolsAndFreeTypeGiveBackEveryPixel)
{
    std::ofstream(File("table.txt")) << CharacterTable();
    // The chessboard's outlines pass what the short glyph offsets reach; a
    // blank font has none.
    for (const auto& [what, font] : {std::pair{"the test font", TestFont()},
                                     {"the console font", ConsoleFont()},
                                     {"a chessboard in every glyph", ChessboardFont()},
                                     {"a blank font", FontSet{}}}) {
        SCOPED_TRACE(what);
        ConvertFromRaw(font, "My-Font.ttf");
        // OTS may drop a table it does not like and still succeed; the font it
        // passes on, which a browser uses, must render as ours does.
        EXPECT_EQ(Run({"ots-sanitize", File("My-Font.ttf"), File("sanitized.ttf")}), 0) << out << err;
        ASSERT_EQ(Run({"/usr/bin/python3", TRUETYPE_CHECK, File("sanitized.ttf"), File("table.txt")}), 0) << err;
        std::string sanitized = out;
        ASSERT_EQ(Run({"/usr/bin/python3", TRUETYPE_CHECK, File("My-Font.ttf"), File("table.txt")}), 0) << err;
        EXPECT_EQ(out, sanitized);
        std::istringstream lines(out);
        std::string family, codePages1, codePages2;
        lines >> family >> codePages1 >> codePages2;
        EXPECT_EQ(family, "My-Font");
        EXPECT_EQ(codePages1 + " " + codePages2, "00000000 80000000");  // bit 63, code page 437
        for (int code = 0; code < CodeCount; ++code) {
            int listed = -1, advance = 0;
            std::string rows;
            lines >> listed >> advance >> rows;
            ASSERT_EQ(listed, code);
            EXPECT_EQ(advance, CellWidth) << "code " << code;
            std::string expected;
            for (uint8_t row : font.glyphs[size_t(code)]) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%02X", row);
                expected += hex;
            }
            EXPECT_EQ(rows, expected) << "code " << code;
        }
    }
    ConvertFromRaw(TestFont(), "other.ttf", {"--name", "Glyphs"});
    ASSERT_EQ(Run({"/usr/bin/python3", TRUETYPE_CHECK, File("other.ttf"), File("table.txt")}), 0) << err;
    EXPECT_TRUE(out.starts_with("Glyphs\n")) << out.substr(0, 40);
    // The font is written only; as input it is refused in one line.
    EXPECT_EQ(Run({FONTCONV_PATH, File("other.ttf"), File("back.f16")}), 1);
    EXPECT_EQ(err, "fontconv: " + File("other.ttf").string() +
                       ": TrueType is written only; convert from the file the font came from\n");
    EXPECT_FALSE(fs::exists(File("back.f16")));
}

// In every code page, OTS passes the font and FreeType draws each of the
// page's characters as the glyph of its code; the OS/2 table has the code
// page's bit, where one is defined.
TEST_F(TrueTypeFont, EveryCodePageMapsItsCharactersAsFreeTypeDrawsThem)
{
    const std::map<int, std::string> bits = {{437, "00000000 80000000"}, {850, "00000000 40000000"}, {866, "00000000 00020000"}, {737, "00000000 10000000"}, {858, "00000000 00000000"}, {1125, "00000000 00000000"}};
    const FontSet font = TestFont();
    for (int number : CodePageNumbers()) {
        SCOPED_TRACE("code page " + std::to_string(number));
        const CodePage& page = CodePageNumbered(number);
        std::ofstream table(File("table.txt"));
        for (const auto& [character, code] : page.CharactersInOrder())
            table << int(code) << " " << std::hex << unsigned(character) << std::dec << "\n";
        table.close();
        ConvertFromRaw(font, "page.ttf", {"--codepage", std::to_string(number)});
        EXPECT_EQ(Run({"ots-sanitize", File("page.ttf"), File("sanitized.ttf")}), 0) << out << err;
        ASSERT_EQ(Run({"/usr/bin/python3", TRUETYPE_CHECK, File("sanitized.ttf"), File("table.txt")}), 0) << err;
        std::istringstream lines(out);
        std::string family, codePages1, codePages2;
        lines >> family >> codePages1 >> codePages2;
        if (bits.count(number)) {
            EXPECT_EQ(codePages1 + " " + codePages2, bits.at(number));
        }
        size_t drawn = 0;
        for (int code, advance; lines >> code >> advance;) {
            std::string rows;
            lines >> rows;
            EXPECT_EQ(rows, RowsOf(font.glyphs[size_t(code)])) << "code " << code;
            ++drawn;
        }
        EXPECT_EQ(drawn, page.CharactersInOrder().size());
    }
}

// Debian's code page 850 console font, whose glyphs are in the page's order:
// with --codepage 850 the TrueType font maps U+00F8 (o with a stroke) to
// the font's glyph 9Bh, where code page 437 has the cent sign.
TEST_F(TrueTypeFont, ConsoleDatasCodePage850FontDrawsItsLettersInFreeType)
{
    const std::string font = "/usr/share/consolefonts/cp850-8x16.psf.gz";
    std::vector<uint8_t> psf = Gunzip(ReadFileBytes(font));
    ASSERT_EQ(psf.size(), 4u + 256 * 16);
    auto glyphRows = [&](int index) {
        GlyphLines glyph;
        std::copy_n(psf.begin() + 4 + index * 16, 16, glyph.begin());
        return RowsOf(glyph);
    };
    ASSERT_EQ(Run({FONTCONV_PATH, "--codepage", "850", font, File("cp850.ttf")}), 0) << err;
    EXPECT_EQ(err, "");
    std::ofstream(File("table.txt")) << "155 F8\n157 D8\n209 D0\n";
    ASSERT_EQ(Run({"/usr/bin/python3", TRUETYPE_CHECK, File("cp850.ttf"), File("table.txt")}), 0) << err;
    std::istringstream lines(out);
    std::string family, codePages1, codePages2;
    lines >> family >> codePages1 >> codePages2;
    for (int index : {0x9B, 0x9D, 0xD1}) {
        int code = 0, advance = 0;
        std::string rows;
        lines >> code >> advance >> rows;
        EXPECT_EQ(code, index);
        EXPECT_EQ(rows, glyphRows(index)) << "glyph " << index;
    }
    EXPECT_NE(glyphRows(0x9B), glyphRows(0x9D));
}

TEST_F(TrueTypeFont, FontforgeValidatesEveryGlyphWithoutAFinding)
{
    // Where pixels touch only at a corner, outlines that meet there are
    // self-intersecting to fontforge; the pixels above hold every glyph to
    // FreeType at 16 px.
    for (const auto& [what, font] : {std::pair{"the test font", TestFont()},
                                     {"the console font", ConsoleFont()},
                                     {"a chessboard in every glyph", ChessboardFont()}}) {
        SCOPED_TRACE(what);
        ConvertFromRaw(font, "font.ttf");
        ASSERT_EQ(Run({"fontforge", "-lang=py", "-script", FONTFORGE_CHECK, File("font.ttf")}, 60s), 0) << err;
        EXPECT_EQ(out, "0 glyphs with findings\n");
    }
}

TEST_F(TrueTypeFont, NamesAreTheUsersTextAndTheDatesTheSourceDate)
{
    WriteFileBytes(File("font.f16"), WriteRaw(TestFont()));
    // fontTools' family, PostScript name and creation and change times, in
    // seconds since 1904.
    auto seen = [&](const std::string& font) {
        EXPECT_EQ(Run({"/usr/bin/python3", "-c",
                       "import sys\nfrom fontTools.ttLib import TTFont\nf = TTFont(sys.argv[1])\n"
                       "print(f['name'].getDebugName(1), f['name'].getDebugName(6), f['head'].created, "
                       "f['head'].modified, sep='|')",
                       File(font)}),
                  0)
            << err;
        return out;
    };
    constexpr int64_t From1904 = 2082844800;
    ASSERT_EQ(Run({"env", "-u", "SOURCE_DATE_EPOCH", FONTCONV_PATH, File("font.f16"), File("\u00FCber (font).ttf")}), 0)
        << err;
    const int64_t fixed = 946684800 + From1904;  // 2000-01-01
    EXPECT_EQ(seen("\u00FCber (font).ttf"),
              "\u00FCber (font)|berfont|" + std::to_string(fixed) + "|" + std::to_string(fixed) + "\n");
    ASSERT_EQ(Run({"env", "SOURCE_DATE_EPOCH=1700000000", FONTCONV_PATH, File("font.f16"), File("x.ttf"), "--name",
                   "My Font"}),
              0)
        << err;
    const int64_t given = 1700000000 + From1904;
    EXPECT_EQ(seen("x.ttf"), "My Font|MyFont|" + std::to_string(given) + "|" + std::to_string(given) + "\n");
    // A value that is no time is refused in one line, as reproducible builds
    // want it.
    EXPECT_EQ(Run({"env", "SOURCE_DATE_EPOCH=soon", FONTCONV_PATH, File("font.f16"), File("y.ttf")}), 2);
    EXPECT_EQ(err, "fontconv: SOURCE_DATE_EPOCH=soon is no whole number of seconds since 1970 (fontconv --help tells "
                   "the usage)\n");
    EXPECT_FALSE(fs::exists(File("y.ttf")));
}

namespace {

std::string Base64(const std::vector<uint8_t>& bytes)
{
    static const char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            group |= bytes[i + 2];
        for (size_t j = 0; j < 4; ++j)
            text += i + j <= bytes.size() ? Digits[group >> (18 - 6 * j) & 63] : '=';
    }
    return text;
}

// A page that sets all 256 characters in the web font at 16 px, 16 to a
// line, white on black, each in a cell of its own 8 x 16 pixels; the PNG
// sheet of the same font beside it.
std::string SheetPage(const std::vector<uint8_t>& trueType, const std::vector<uint8_t>& sheet)
{
    std::string characters;
    for (int code = 0; code < CodeCount; ++code)
        characters += std::to_string(unsigned(UnicodeFromCodePage437(uint8_t(code)))) + ",";
    return "<!DOCTYPE html><html><head><style>\n"
           "@font-face { font-family: Converted; src: url(data:font/ttf;base64," +
           Base64(trueType) +
           ") format(\"truetype\"); }\n"
           "html, body { margin: 0; background: #000; }\n"
           "#text { position: absolute; left: 0; top: 0; font: 16px/16px Converted; color: #fff; }\n"
           "#text span { display: inline-block; width: 8px; height: 16px; vertical-align: top; white-space: pre; }\n"
           "#sheet { position: absolute; left: 144px; top: 0; }\n"
           "</style></head><body><div id=\"text\"></div><img id=\"sheet\" src=\"data:image/png;base64," +
           Base64(sheet) +
           "\">\n<script>\n"
           "const characters = [" +
           characters +
           "];\n"
           "const text = document.getElementById(\"text\");\n"
           "for (let row = 0; row < 16; ++row) {\n"
           "    const line = text.appendChild(document.createElement(\"div\"));\n"
           "    for (let column = 0; column < 16; ++column)\n"
           "        line.appendChild(document.createElement(\"span\")).textContent =\n"
           "            String.fromCodePoint(characters[row * 16 + column]);\n"
           "}\n"
           "</script></body></html>\n";
}

}  // namespace

void TrueTypeFont::ExpectSamePixelsInChromium(const FontSet& font, const fs::path& kept)
{
    ConvertFromRaw(font, "vga.ttf");
    std::ofstream(File("page.html")) << SheetPage(ReadFileBytes(File("vga.ttf")), WritePngSheet(font, 1));
    // As root Chromium runs only without its sandbox; the budget lets the
    // web font load before the picture is taken.
    ASSERT_EQ(Run({"chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                   "--force-device-scale-factor=1", "--user-data-dir=" + File("profile").string(),
                   "--virtual-time-budget=5000", "--window-size=272,256", "--screenshot=" + File("page.png").string(),
                   "file://" + File("page.html").string()},
                  60s),
              0)
        << err;
    PngPixels shot = ReadPngPixels(File("page.png"), PNG_FORMAT_RGB);
    ASSERT_EQ(shot.width, 272u);
    ASSERT_EQ(shot.height, 256u);
    fs::create_directories(kept.parent_path());
    fs::copy_file(File("page.png"), kept, fs::copy_options::overwrite_existing);
    int wrong = 0;
    for (int code = 0; code < CodeCount; ++code)
        for (int row = 0; row < CellHeight; ++row)
            for (int column = 0; column < CellWidth; ++column) {
                size_t x = size_t(code % 16 * 8 + column), y = size_t(code / 16 * 16 + row);
                const uint8_t* pixel = &shot.bytes[(y * shot.width + x) * 3];
                bool set = font.glyphs[size_t(code)][size_t(row)] & (0x80 >> column);
                bool white = pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255;
                bool black = pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
                if (set ? !white : !black) {
                    EXPECT_LT(++wrong, 10) << "code " << code << " pixel " << column << ", " << row << " is "
                                           << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]);
                }
            }
    EXPECT_EQ(wrong, 0) << "the picture: " << kept;
}

TEST_F(TrueTypeFont, ChromiumShowsTheWebFontWithTheSamePixels)
{
    // The console font's picture is kept to be looked at.
    for (const auto& [kept, font] :
         {std::pair{"truetype-test-font-in-chromium.png", TestFont()}, {"truetype-in-chromium.png", ConsoleFont()}}) {
        SCOPED_TRACE(kept);
        ExpectSamePixelsInChromium(font, fs::path(TEST_OUTPUT_DIR) / kept);
    }
}
