// Fonts of other code pages as a user converts them: DOS code-page files (CPI
// in its three forms, made here, and console-data's .cp files), Debian's
// console fonts of code pages 850 and 866, and Unifont's own files; each
// checked by a program that nobody here wrote (kbd's psfgettable, FreeType,
// unifont-bin's hexdraw, pcf2bdf) or against the file's own bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "fontformats/code_pages.h"
#include "fontformats/font_formats.h"
#include "tests/fontconv_checker.h"
#include "tests/fontconv_cpi_files.h"
#include "tests/fontconv_test_font.h"

namespace fs = std::filesystem;
using namespace fonts;

namespace {

using CodePageFiles = CheckerFolder;

std::vector<uint8_t> Rows(const CpiFont& font, int from = 0)
{
    return std::vector<uint8_t>(font.rows.begin() + from * font.height, font.rows.end());
}

// kbd's psfgettable on a PSF file: each glyph's characters.
std::map<int, std::vector<char32_t>> PsfTable(const std::string& out)
{
    std::map<int, std::vector<char32_t>> table;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string glyph, character;
        words >> glyph;
        while (words >> character)
            if (character.starts_with("U+"))
                table[std::stoi(glyph, nullptr, 16)].push_back(char32_t(std::stoul(character.substr(2), nullptr, 16)));
    }
    return table;
}

// The rows of a Unifont hex line's glyph, 8 wide.
GlyphLines HexGlyph(const std::string& hex, const std::string& number)
{
    size_t at = hex.find("\n" + number + ":");
    EXPECT_NE(at, std::string::npos) << number;
    GlyphLines glyph{};
    for (int row = 0; row < CellHeight && at != std::string::npos; ++row)
        glyph[size_t(row)] = uint8_t(std::stoul(hex.substr(at + number.size() + 2 + 2 * size_t(row), 2), nullptr, 16));
    return glyph;
}

GlyphLines RawGlyph(const std::vector<uint8_t>& raw, int code)
{
    GlyphLines glyph{};
    std::copy_n(raw.begin() + code * CellHeight, CellHeight, glyph.begin());
    return glyph;
}

}  // namespace

// A CPI file of each form with three screen code pages and a printer's: the
// code page asked for gives its 8 x 16 font; each refusal has its line.
TEST_F(CodePageFiles, CpiFilesOfEachFormGiveTheFontOfTheCodePageAskedFor)
{
    const std::vector<CpiPage> pages = {
        {850, {PatternFont(16, 1), PatternFont(14, 2), PatternFont(8, 3)}},
        {852, {PatternFont(16, 9)}, 2},
        {866, {PatternFont(8, 4), PatternFont(14, 5), PatternFont(16, 6)}},
        {437, {PatternFont(14, 7), PatternFont(8, 8)}},
    };
    const std::pair<CpiForm, const char*> forms[] = {
        {CpiForm::Dos, "dos.cpi"}, {CpiForm::WindowsNt, "nt.cpi"}, {CpiForm::DrDos, "drdos.cpi"}};
    for (const auto& [form, name] : forms) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> file = CpiFile(form, pages);
        WriteFileBytes(File(name), file);
        ASSERT_EQ(Run({FONTCONV_PATH, "--codepage", "866", File(name), File("866.f16")}), 0) << err;
        EXPECT_EQ(err, "");
        EXPECT_EQ(ReadFileBytes(File("866.f16")), Rows(pages[2].fonts[2]));
        ASSERT_EQ(Run({FONTCONV_PATH, "--codepage", "850", File(name), File("850.fnt")}), 0) << err;
        EXPECT_EQ(ReadFileBytes(File("850.fnt")), Rows(pages[0].fonts[0], FontFileFirstCode));
        // The code page is the file's: the PSF's table lists the Cyrillic A
        // at 80h, as kbd reads it.
        ASSERT_EQ(Run({FONTCONV_PATH, "--codepage", "866", File(name), File("866.psf")}), 0) << err;
        ASSERT_EQ(Run({"psfgettable", File("866.psf")}), 0) << err;
        EXPECT_NE(out.find("\n0x080\tU+0410\n"), std::string::npos) << out.substr(0, 400);

        const std::pair<std::vector<std::string>, std::string> refusals[] = {
            {{}, "the file holds code pages 850, 866, 437; choose one with --codepage N"},
            {{"--codepage", "437"}, "code page 437 has no 8 x 16 font, only 8 x 14 and 8 x 8"},
            {{"--codepage", "852"}, "the file has no code page 852; it holds 850, 866, 437"},
        };
        for (const auto& [options, line] : refusals) {
            std::vector<std::string> arguments = {FONTCONV_PATH, File(name), File("refused.f16")};
            arguments.insert(arguments.end(), options.begin(), options.end());
            EXPECT_EQ(Run(arguments), 1);
            EXPECT_EQ(err, "fontconv: " + File(name).string() + ": " + line + "\n");
        }
        // Cut anywhere, the file is refused in one line, never read past.
        for (size_t length : {size_t(10), size_t(30), file.size() / 3, file.size() * 3 / 4}) {
            WriteFileBytes(File("cut.cpi"), std::vector<uint8_t>(file.begin(), file.begin() + long(length)));
            EXPECT_EQ(Run({FONTCONV_PATH, "--codepage", "866", File("cut.cpi"), File("refused.f16")}), 1);
            EXPECT_TRUE(err.starts_with("fontconv: " + File("cut.cpi").string() + ": ")) << err;
            EXPECT_NE(err.find("past the end of the file"), std::string::npos) << length << ": " << err;
        }
        EXPECT_FALSE(fs::exists(File("refused.f16")));
    }
}

// One code page's entry, as console-data's .cp files hold it, converts
// without --codepage; its code page is the conversion's.
TEST_F(CodePageFiles, OneCodePageFileNeedsNoCodePage)
{
    const std::vector<CpiPage> page = {{865, {PatternFont(16, 3), PatternFont(14, 4), PatternFont(8, 5)}}};
    WriteFileBytes(File("865.cp"), CpiFile(CpiForm::OneCodePage, page));
    ASSERT_EQ(Run({FONTCONV_PATH, File("865.cp"), File("865.f16")}), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(ReadFileBytes(File("865.f16")), Rows(page[0].fonts[0]));
    ASSERT_EQ(Run({FONTCONV_PATH, File("865.cp"), File("865.hex")}), 0) << err;
    // 865's code 9Bh is ø (437's is ¢).
    EXPECT_NE(ReadFileText(File("865.hex")).find("\n00F8:"), std::string::npos);
    EXPECT_EQ(Run({FONTCONV_PATH, "--codepage", "437", File("865.cp"), File("437.f16")}), 1);
    EXPECT_EQ(err, "fontconv: " + File("865.cp").string() + ": the file has no code page 437; it holds 865\n");
    const std::vector<CpiPage> small = {{865, {PatternFont(14, 4), PatternFont(8, 5)}}};
    WriteFileBytes(File("small.cp"), CpiFile(CpiForm::OneCodePage, small));
    EXPECT_EQ(Run({FONTCONV_PATH, File("small.cp"), File("small.f16")}), 1);
    EXPECT_EQ(err, "fontconv: " + File("small.cp").string() + ": code page 865 has no 8 x 16 font, only 8 x 14 and 8 x 8\n");
}

// console-data's 737.cp: the .FNT holds the file's 8 x 16 glyphs (the
// first of its fonts, after the entry and the fonts' headers), and the
// TrueType font maps code 80h to U+0391, as FreeType draws it.
TEST_F(CodePageFiles, ConsoleData737cpGivesItsGreekGlyphs)
{
    const std::string file = "/usr/share/consolefonts/737.cp";
    std::vector<uint8_t> bytes = ReadFileBytes(file);
    ASSERT_EQ(bytes[34], 16);  // the first font's height
    std::vector<uint8_t> glyphs(bytes.begin() + 40, bytes.begin() + 40 + 4096);
    ASSERT_EQ(Run({FONTCONV_PATH, file, File("GREEK.FNT")}), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(ReadFileBytes(File("GREEK.FNT")), std::vector<uint8_t>(glyphs.begin() + 33 * 16, glyphs.end()));
    ASSERT_EQ(Run({FONTCONV_PATH, file, File("greek.ttf")}), 0) << err;
    std::ofstream(File("table.txt")) << "128 391\n";
    ASSERT_EQ(Run({"/usr/bin/python3", TRUETYPE_CHECK, File("greek.ttf"), File("table.txt")}), 0) << err;
    std::string rows;
    for (int row = 0; row < CellHeight; ++row) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", glyphs[size_t(0x80 * 16 + row)]);
        rows += hex;
    }
    EXPECT_NE(out.find("\n128 8 " + rows + "\n"), std::string::npos) << out;
    EXPECT_NE(rows, std::string(32, '0'));
}

// A Cyrillic console font with a Unicode table, read in code page 866: each
// code of the page gets the first glyph that lists its character, as kbd's
// psfgettable reads the table.
TEST_F(CodePageFiles, CyrillicPsfLandsAtItsCodePage866Codes)
{
    const std::string font = "/usr/share/consolefonts/Cyr_a8x16.psf.gz";
    std::vector<uint8_t> psf = Gunzip(ReadFileBytes(font));
    WriteFileBytes(File("cyr.psf"), psf);
    ASSERT_EQ(Run({"psfgettable", File("cyr.psf")}), 0) << err;
    std::map<int, std::vector<char32_t>> table = PsfTable(out);
    ASSERT_GE(table.size(), 256u);
    ASSERT_EQ(Run({FONTCONV_PATH, "--codepage", "866", font, File("cyr.f16")}), 0) << err;
    std::vector<uint8_t> raw = ReadFileBytes(File("cyr.f16"));
    ASSERT_EQ(raw.size(), 4096u);
    const CodePage& page = CodePageNumbered(866);
    const size_t glyphCount = (psf[2] & 1) ? 512 : 256;
    int cyrillic = 0;
    for (int code = 1; code < CodeCount; ++code) {
        char32_t character = *page.CharacterOf(uint8_t(code));
        std::optional<int> first;
        for (const auto& [glyph, characters] : table)
            if (!first && std::find(characters.begin(), characters.end(), character) != characters.end())
                first = glyph;
        if (!first)
            continue;
        ASSERT_LT(size_t(*first), glyphCount);
        EXPECT_EQ(RawGlyph(raw, code), RawGlyph(std::vector<uint8_t>(psf.begin() + 4, psf.end()), *first))
            << "code " << code << ", " << UnicodeName(character) << ", glyph " << *first;
        cyrillic += character >= 0x0400 && character < 0x0500;
    }
    EXPECT_GE(cyrillic, 64);  // А to я at least
    // Read in code page 437, the Cyrillic letters are counted, and 866 named.
    ASSERT_EQ(Run({FONTCONV_PATH, font, File("437.f16")}), 0) << err;
    EXPECT_NE(err.find(" of the font's glyphs are not in code page 437; --codepage "), std::string::npos) << err;
}

// Unifont's own files, as Debian's unifont and xfonts-unifont ship them:
// unifont.hex, unifont_jp.hex, their drawing by unifont-bin's hexdraw and
// the PCF font through pcf2bdf convert, glyphs outside the code page left
// out and counted; a wide glyph is refused where the code page needs it.
TEST_F(CodePageFiles, UnifontsOwnFilesConvert)
{
    const std::string hexFile = "/usr/share/unifont/unifont.hex";
    const std::string hex = "\n" + ReadFileText(hexFile);
    ASSERT_EQ(Run({"sh", "-c", "hexdraw < \"$0\" > \"$1\"", hexFile, File("unifont.txt")}), 0) << err;
    ASSERT_EQ(Run({"sh", "-c", "zcat \"$0\" > \"$1\" && pcf2bdf -o \"$2\" \"$1\"",
                   "/usr/share/fonts/X11/misc/unifont.pcf.gz", File("unifont.pcf"), File("unifont.bdf")}),
              0)
        << err;
    for (const std::string& input : {hexFile, std::string("/usr/share/unifont/unifont_jp.hex"),
                                     File("unifont.txt").string(), File("unifont.bdf").string()})
        for (int number : {437, 866, 850}) {
            SCOPED_TRACE(input + " in code page " + std::to_string(number));
            ASSERT_EQ(Run({FONTCONV_PATH, "--codepage", std::to_string(number), input, File("out.f16")}), 0) << err;
            EXPECT_NE(err.find(" of the font's glyphs are not in code page " + std::to_string(number) + "; --codepage "),
                      std::string::npos)
                << err;
            std::vector<uint8_t> raw = ReadFileBytes(File("out.f16"));
            ASSERT_EQ(raw.size(), 4096u);
            EXPECT_EQ(RawGlyph(raw, 'A'), HexGlyph(hex, "0041"));
            EXPECT_EQ(RawGlyph(raw, 0xC4), HexGlyph(hex, "2500"));
            if (number == 866) {
                EXPECT_EQ(RawGlyph(raw, 0x80), HexGlyph(hex, "0410"));
            }
            if (number == 850) {
                EXPECT_EQ(RawGlyph(raw, 0x9B), HexGlyph(hex, "00F8"));
            }
        }
    // A wide Cyrillic A: passed over in code page 437, refused in 866.
    WriteFileBytes(File("wide.hex"), Bytes("0041:" + std::string(32, '0') + "\n0410:" + std::string(64, 'F') + "\n"));
    ASSERT_EQ(Run({FONTCONV_PATH, File("wide.hex"), File("wide.fnt")}), 0) << err;
    EXPECT_NE(err.find("1 of the font's glyphs is not in code page 437; --codepage 855 keeps it"), std::string::npos)
        << err;
    EXPECT_EQ(Run({FONTCONV_PATH, "--codepage", "866", File("wide.hex"), File("wide.fnt")}), 1);
    EXPECT_EQ(err, "fontconv: " + File("wide.hex").string() +
                       ": line 2: U+0410 is 16 pixels wide, and code page 866 needs it at code 80h; only 8 x 16 "
                       "glyphs can be converted\n");
}

// X11's encodings (fontenc) know four of the IBM code pages: fonttosfnt makes
// of the BDF of each an OpenType bitmap font whose Unicode cmap FreeType
// draws each character of codes 32 to 255 from as the glyph of its code;
// bdftopcf takes the BDF of every code page.
TEST_F(CodePageFiles, FonttosfntMapsTheBdfOfTheIbmEncodingsThatX11KnowsAsWeDo)
{
    WriteFileBytes(File("font.f16"), WriteRaw(TestFont()));
    for (int number : CodePageNumbers()) {
        SCOPED_TRACE("code page " + std::to_string(number));
        ASSERT_EQ(Run({FONTCONV_PATH, "--codepage", std::to_string(number), File("font.f16"), File("font.bdf")}), 0)
            << err;
        EXPECT_EQ(Run({"bdftopcf", "-o", File("font.pcf"), File("font.bdf")}), 0) << err;
        EXPECT_EQ(err, "");
        if (number != 437 && number != 850 && number != 852 && number != 866)
            continue;
        ASSERT_EQ(Run({"fonttosfnt", "-o", File("font.otb"), File("font.bdf")}), 0) << err;
        const CodePage& page = CodePageNumbered(number);
        std::ofstream table(File("table.txt"));
        for (int code = 32; code < CodeCount; ++code)
            if (code != 127)
                table << code << " " << std::hex << unsigned(*page.CharacterOf(uint8_t(code))) << std::dec << "\n";
        table.close();
        ASSERT_EQ(Run({"/usr/bin/python3", TRUETYPE_CHECK, File("font.otb"), File("table.txt")}), 0) << err;
        std::istringstream lines(out);
        std::string family, codePages1, codePages2;
        lines >> family >> codePages1 >> codePages2;
        int drawn = 0;
        for (int code, advance; lines >> code >> advance;) {
            std::string rows, expected;
            lines >> rows;
            for (uint8_t row : TestFont().glyphs[size_t(code)]) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%02X", row);
                expected += hex;
            }
            EXPECT_EQ(rows, expected) << "code " << code;
            ++drawn;
        }
        EXPECT_EQ(drawn, 223);
    }
}
