// The converter's formats in memory: each written and read back, the bytes
// that the formats define, files as other programs make them, and the
// refusals of damaged ones.
#include <gtest/gtest.h>

#include <png.h>

#include <fstream>
#include <string>
#include <vector>

#include "fontformats/code_page_437.h"
#include "fontformats/font_formats.h"
#include "tests/fontconv_checker.h"
#include "tests/fontconv_test_font.h"

using namespace fonts;

namespace {

// The glyphs of the codes that a format holds.
void ExpectSameGlyphs(const FontSet& read, const FontSet& written, int firstCode)
{
    // Codes below firstCode must be marked absent, not merely be skipped: a reader that fills them
    // in fails here. A failed ASSERT leaves only this helper, so the calling test goes on with its
    // next step.
    for (int code = 0; code < CodeCount; ++code) {
        ASSERT_EQ(read.present[size_t(code)], code >= firstCode) << "code " << code;
        if (code >= firstCode) {
            ASSERT_EQ(read.glyphs[size_t(code)], written.glyphs[size_t(code)]) << "code " << code;
        }
    }
}

// The name goes into SCOPED_TRACE, because a mismatch is reported from inside ExpectSameGlyphs,
// where the format is not known.
struct FormatCase {
    FontFormat format;
    const char* name;
};

// What is listed here must have both a reader and a writer, since the round trip below uses both.
// TrueType and DosProgram, which the file name test also expects, are not in the list.
const FormatCase AllFormats[] = {
    {FontFormat::EditorFile, "editor file"},
    {FontFormat::Raw, "raw"},
    {FontFormat::Psf1, "PSF1"},
    {FontFormat::Psf2, "PSF2"},
    {FontFormat::Bdf, "BDF"},
    {FontFormat::PngSheet, "PNG sheet"},
    {FontFormat::Pascal, "Pascal"},
    {FontFormat::CArray, "C"},
    {FontFormat::UnifontHex, "Unifont hex"},
    {FontFormat::Hexdraw, "hexdraw"},
};

}  // namespace

// Neither call names a code page, so the default of WriteOptions and that of ReadFont have to
// agree for the formats that name characters. The second writing starts from a font without the
// codes below firstCode, so it also shows that their absence leaves the bytes unchanged.
TEST(FontFormats, EveryFormatReadsBackWhatItWrote)
{
    const FontSet font = TestFont();
    WriteOptions options;
    for (const FormatCase& entry : AllFormats) {
        SCOPED_TRACE(entry.name);
        std::vector<uint8_t> file = WriteFont(entry.format, font, options);
        FontSet read = ReadFont(entry.format, file).font;
        ExpectSameGlyphs(read, font, InfoOf(entry.format).firstCode);
        // And the file written from what was read is the same file.
        EXPECT_EQ(WriteFont(entry.format, read, options), file);
    }
}

// Letter case does not count, one .gz is taken off before the extension is looked at, and a dot in
// a directory's name is no extension: a/b.c/font.psf is chosen by .psf, not by .c.
TEST(FontFormats, ExtensionsAndNamesChooseTheFormat)
{
    const std::pair<const char*, FontFormat> names[] = {
        {"MYFONT.FNT", FontFormat::EditorFile},
        {"vga.f16", FontFormat::Raw},
        {"rom.BIN", FontFormat::Raw},
        {"a/b.c/font.psf", FontFormat::Psf2},
        {"x.psf.gz", FontFormat::Psf2},
        {"x.psfu", FontFormat::Psf2},
        {"x.bdf", FontFormat::Bdf},
        {"x.BDF.GZ", FontFormat::Bdf},
        {"sheet.png", FontFormat::PngSheet},
        {"font.pas", FontFormat::Pascal},
        {"font.c", FontFormat::CArray},
        {"font.h", FontFormat::CArray},
        {"Font.TTF", FontFormat::TrueType},
        {"unifont.hex.gz", FontFormat::UnifontHex},
        {"font.draw", FontFormat::Hexdraw},
        {"font.txt", FontFormat::Hexdraw},
        {"MYFONT.COM", FontFormat::DosProgram},
    };
    for (const auto& [name, format] : names)
        EXPECT_EQ(FormatOfFileName(name), format) << name;
    // No format comes from a bare .gz, from a name that is nothing but an extension, or from an
    // extension that belongs to the directory, as in dir.psf/font.
    for (const char* name : {"font", "font.otf", "font.gz", ".psf", "dir.psf/font"})
        EXPECT_EQ(FormatOfFileName(name), std::nullopt) << name;
    // A format can be asked for by its name or by an extension. PSF1 needs its name, because the
    // extension psf stands for PSF2.
    EXPECT_EQ(FormatNamed("PSF1"), FontFormat::Psf1);
    EXPECT_EQ(FormatNamed("psf"), FontFormat::Psf2);  // as the extension
    EXPECT_EQ(FormatNamed("pascal"), FontFormat::Pascal);
    EXPECT_EQ(FormatNamed("ttf"), FontFormat::TrueType);
    EXPECT_EQ(FormatNamed("otf"), std::nullopt);
}

TEST(FontFormats, PascalIsTheEditorsExportByteForByte)
{
    // Binary mode keeps the line ends as they are in the file, which a comparison byte for byte
    // needs.
    std::ifstream in(std::string(GOLDEN_DIR) + "/glyphedit_export.pas", std::ios::binary);
    std::string golden((std::istreambuf_iterator<char>(in)), {});
    // A golden file that cannot be opened reads as an empty string; stopping here reports that
    // instead of a confusing difference.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Text(WritePascal(TestFont(), "GlyphFont")), golden);
    ExpectSameGlyphs(ReadPascal(Bytes(golden)), TestFont(), FontFileFirstCode);
}

TEST(FontFormats, Psf2HeaderAndUnicodeTable)
{
    std::vector<uint8_t> file = WritePsf2(TestFont(), CodePageNumbered(437));
    // Eight 32-bit little-endian fields: the magic number, version 0, header size 32, flags 1 (a
    // Unicode table follows), 256 glyphs, 16 bytes per glyph, height 16, width 8. The count 256 is
    // thus the bytes 0, 1, 0, 0.
    const std::vector<uint8_t> header = {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0,
                                         0, 1, 0, 0, 16, 0, 0, 0, 16, 0, 0, 0, 8, 0, 0, 0};
    // Keeps the fixed offsets below inside the file. The glyphs take 256 * 16 = 4096 bytes after
    // the header, and the table must hold something after them.
    ASSERT_GT(file.size(), 32u + 4096u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 32), header);
    // Row 3 of glyph 65 is at 32 + 1040 + 3 = byte 1075, so glyphs lie in code order with one byte
    // for each row.
    EXPECT_EQ(file[32 + 65 * 16 + 3], TestFont().glyphs[65][3]);
    // Code 0 as U+0000, 1 as U+263A (a smiling face), 65 as A, 255 as U+00A0.
    std::vector<uint8_t> table(file.begin() + 32 + 4096, file.end());
    std::vector<uint8_t> start = {0x00, 0xFF, 0xE2, 0x98, 0xBA, 0xFF};
    EXPECT_EQ(std::vector<uint8_t>(table.begin(), table.begin() + 6), start);
    // The last two entries: code 254 is U+25A0, three bytes in UTF-8, and code 255 takes two. With
    // an FF closing each, that makes the seven bytes compared.
    std::vector<uint8_t> end = {0xE2, 0x96, 0xA0, 0xFF, 0xC2, 0xA0, 0xFF};
    EXPECT_EQ(std::vector<uint8_t>(table.end() - 7, table.end()), end);
}

TEST(FontFormats, Psf1HeaderAndUnicodeTable)
{
    std::vector<uint8_t> file = WritePsf1(TestFont(), CodePageNumbered(437));
    // Each table entry is one 16-bit character and the terminator FFFF, four bytes in all. This
    // fixed size is what lets the entry of code 196 be found by multiplication below.
    ASSERT_EQ(file.size(), 4u + 4096u + 256u * 4u);
    // The magic number 36 04, the mode 02 (a Unicode table, and 256 glyphs rather than 512) and
    // the height, which is also the bytes per glyph.
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 4), (std::vector<uint8_t>{0x36, 0x04, 0x02, 16}));
    // Code 196 shows U+2500, a horizontal line.
    size_t entry = 4 + 4096 + 196 * 4;
    // Little-endian: U+2500 is stored as 00 25, followed by the terminator.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + long(entry), file.begin() + long(entry) + 4),
              (std::vector<uint8_t>{0x00, 0x25, 0xFF, 0xFF}));
}

TEST(FontFormats, BdfGlyphOfTheLetterA)
{
    FontSet font;
    font.glyphs[65] = {0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0, 0, 0, 0};
    std::string text = Text(WriteBdf(font, "Mine", CodePageNumbered(437)));
    EXPECT_NE(text.find("FONT -fontconv-Mine-Medium-R-Normal--16-160-72-72-C-80-IBM-CP437\n"), std::string::npos);
    EXPECT_NE(text.find("CHARSET_REGISTRY \"IBM\"\nCHARSET_ENCODING \"CP437\"\n"), std::string::npos);
    // SWIDTH is in thousandths of the font's size: 8 of 16 pixels give 500. The box reaches 4 rows
    // below the baseline, so the first 12 of the 16 rows stand above it.
    EXPECT_NE(text.find("STARTCHAR uni0041\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 16 0 -4\nBITMAP\n"
                        "00\n00\n10\n38\n6C\nC6\nC6\nFE\nC6\nC6\nC6\nC6\n00\n00\n00\n00\nENDCHAR\n"),
              std::string::npos);
    // The glyph's name carries the Unicode character, while ENCODING stays the code of the code
    // page: 176, not 9617 (2591 in hexadecimal).
    EXPECT_NE(text.find("STARTCHAR uni2591\nENCODING 176\n"), std::string::npos);  // light shade
    EXPECT_TRUE(text.ends_with("ENDCHAR\nENDFONT\n"));
}

TEST(FontFormats, CArrayLineOfACode)
{
    FontSet font;
    font.glyphs[65] = {0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0, 0, 0, 0};
    std::string text = Text(WriteCArray(font, "VgaFont"));
    EXPECT_NE(text.find("const unsigned char VgaFont[256][16] = {\n"), std::string::npos);
    EXPECT_NE(text.find("\n    {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, "
                        "0x00, 0x00},  /* 65 */\n"),
              std::string::npos);
    // The last row has no comma after its brace; a third blank takes its place and keeps the
    // comments in one column.
    EXPECT_TRUE(text.ends_with("}   /* 255 */\n};\n"));
}

namespace {

// Four bytes for each pixel, red, green, blue and alpha, in rows from the top without padding. At
// does not check its arguments. In a sheet 256 pixels wide, pixel (16, 132) starts at (132 * 256 +
// 16) * 4 = 135232.
struct Picture {
    png_uint_32 width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(size_t x, size_t y) const { return &rgba[(y * width + x) * 4]; }
};

Picture DecodePng(const std::vector<uint8_t>& file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
    // Set between the two read calls: libpng then converts whatever colour type the file has, and
    // PNG_IMAGE_SIZE, which depends on the format, gives the size of the RGBA buffer.
    image.format = PNG_FORMAT_RGBA;
    Picture picture{image.width, image.height, std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr));
    return picture;
}

// The picture as a paint program might save it: another colour type, other
// colours.
std::vector<uint8_t> EncodeRgb(const Picture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    // Alpha is written too, as the transparent background in the repainting test needs it.
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no memory given, this call only finds the size that the file needs; the second call
    // writes it.
    png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr);
    std::vector<uint8_t> file(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, picture.rgba.data(), 0, nullptr));
    // The second call sets size to the bytes really written, so the vector is cut to that.
    file.resize(size);
    return file;
}

void Paint(Picture& picture, const std::vector<uint8_t>& from, const std::vector<uint8_t>& to)
{
    // A pixel changes only when all four of its bytes match, and the step of 4 keeps a match from
    // straddling two pixels.
    for (size_t i = 0; i < picture.rgba.size(); i += 4)
        if (std::equal(from.begin(), from.end(), picture.rgba.begin() + long(i)))
            std::copy(to.begin(), to.end(), picture.rgba.begin() + long(i));
}

}  // namespace

TEST(FontFormats, PngSheetPlacesEachPixelOfEachCode)
{
    FontSet font;
    font.glyphs[0x41][2] = 0x80;  // code 65: row 4, column 1 of the sheet
    font.glyphs[0xFF][15] = 0x01;
    // At scale 2 the 16 by 16 cells of 8 by 16 pixels make 256 by 512. The pixel of code 65 is at
    // x = 1 * 8 * 2 = 16 and y = (4 * 16 + 2) * 2 = 132; that of code 255 is at x = (15 * 8 + 7) *
    // 2 = 254 and y = (15 * 16 + 15) * 2 = 510.
    Picture picture = DecodePng(WritePngSheet(font, 2));
    ASSERT_EQ(picture.width, 256u);
    ASSERT_EQ(picture.height, 512u);
    int white = 0;
    for (size_t y = 0; y < picture.height; ++y)
        for (size_t x = 0; x < picture.width; ++x)
            white += picture.At(x, y)[0] == 255;
    // Two font pixels of 2 by 2 each. The exact count shows that nothing else is lit, which the
    // check of the corners alone would not.
    EXPECT_EQ(white, 8);
    for (auto [x, y] : {std::pair{16, 132}, {17, 133}, {254, 510}, {255, 511}})
        EXPECT_EQ(picture.At(size_t(x), size_t(y))[0], 255) << x << ", " << y;
}

TEST(FontFormats, PngSheetRepaintedInOtherColoursReadsBack)
{
    const FontSet font = TestFont();
    Picture picture = DecodePng(WritePngSheet(font, 3));
    struct Colours {
        const char* what;
        std::vector<uint8_t> background, glyph;
    };
    const Colours cases[] = {
        {"yellow on dark blue", {0, 0, 96, 255}, {255, 255, 0, 255}},
        {"white on transparent", {0, 0, 0, 0}, {255, 255, 255, 255}},
        {"grey on black", {0, 0, 0, 255}, {170, 170, 170, 255}},
    };
    for (const Colours& colours : cases) {
        SCOPED_TRACE(colours.what);
        Picture painted = picture;
        // The background goes first, and none of the backgrounds is opaque white; otherwise the
        // second call would take it for glyph pixels and the two colours would become one.
        Paint(painted, {0, 0, 0, 255}, colours.background);
        Paint(painted, {255, 255, 255, 255}, colours.glyph);
        ExpectSameGlyphs(ReadPngSheet(EncodeRgb(painted)), font, 0);
    }
}

TEST(FontFormats, PsfTableMapsGlyphsInAnyOrderBackToTheirCodes)
{
    // Glyph g of the file shows the character of code 255 - g; glyph 255 also
    // lists U+212B, the angstrom sign, before its own U+0000.
    const FontSet font = TestFont();
    std::vector<uint8_t> file = {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0,
                                 0, 1, 0, 0, 16, 0, 0, 0, 16, 0, 0, 0, 8, 0, 0, 0};
    for (int glyph = 0; glyph < CodeCount; ++glyph)
        file.insert(file.end(), font.glyphs[size_t(255 - glyph)].begin(), font.glyphs[size_t(255 - glyph)].end());
    for (int glyph = 0; glyph < CodeCount; ++glyph) {
        char32_t character = UnicodeFromCodePage437(uint8_t(255 - glyph));
        // These bytes are U+212B in UTF-8. Code page 437 has the similar letter U+00C5 at code
        // 143, but glyph 255 must still end at code 0, and code 143 must keep glyph 112.
        if (glyph == 255)
            file.insert(file.end(), {0xE2, 0x84, 0xAB});
        std::string utf8;
        if (character < 0x80) {
            // Assigning a char makes a string of one byte even for U+0000, so the entry of code 0
            // holds a zero byte and is not empty.
            utf8 = char(character);
        } else if (character < 0x800) {
            utf8 = {char(0xC0 | character >> 6), char(0x80 | (character & 0x3F))};
        } else {
            // Three bytes of 4, 6 and 6 bits: U+263A becomes E2 98 BA.
            utf8 = {char(0xE0 | character >> 12), char(0x80 | (character >> 6 & 0x3F)), char(0x80 | (character & 0x3F))};
        }
        file.insert(file.end(), utf8.begin(), utf8.end());
        // A combining sequence names no code and must not move a glyph.
        if (glyph == 10)
            file.insert(file.end(), {0xFE, 'A', 0xCC, 0x8A});
        // Closes the glyph's entry. Glyph 10 belongs to code 245; a reader that took the A of its
        // sequence for a character of its own would also put it at code 65.
        file.push_back(0xFF);
    }
    ExpectSameGlyphs(ReadPsf(file, CodePageNumbered(437)).font, font, 0);
}

TEST(FontFormats, SystemConsoleFontReadsThroughItsTableAsInCodeOrder)
{
    // The Debian font lists a character for every glyph (U+2008 for glyph 0);
    // through its table each code must get the glyph at its own place.
    std::ifstream in(DefaultConsoleFontPath, std::ios::binary);
    std::vector<uint8_t> file = Gunzip(std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {}));
    // Guards the look at byte 2 and the comparisons below, which reach to the end of the 4096
    // bytes of glyphs.
    ASSERT_GE(file.size(), 4u + 4096u);
    ASSERT_EQ(file[2] & 0x02, 0x02);  // PSF1 with a table
    FontSet font = ReadPsf(file, CodePageNumbered(437)).font;
    ASSERT_TRUE(font.present.all());
    for (int code = 0; code < CodeCount; ++code)
        ASSERT_TRUE(std::equal(font.glyphs[size_t(code)].begin(), font.glyphs[size_t(code)].end(),
                               file.begin() + 4 + code * 16))
            << "code " << code;
}

TEST(FontFormats, BdfOfAnotherProgramWithSmallBoxesAndOtherCharacters)
{
    // A 5 x 7 A standing on the baseline one column in, a box-drawing line
    // given by Unicode, a Euro sign that code page 437 lacks and an
    // unencoded glyph.
    const std::string file = "STARTFONT 2.1\n"
                             "COMMENT made elsewhere\n"
                             "FONT -misc-test-medium-r-normal--16-160-75-75-c-80-iso10646-1\n"
                             "SIZE 16 75 75\n"
                             "FONTBOUNDINGBOX 8 16 0 -4\n"
                             "CHARS 4\n"
                             "STARTCHAR A\nENCODING 65\nSWIDTH 480 0\nDWIDTH 8 0\nBBX 5 7 1 0\nBITMAP\n"
                             "70\n88\n88\nF8\n88\n88\n88\nENDCHAR\n"
                             "STARTCHAR line\r\nENCODING 9472\r\nBBX 8 1 0 3\r\nBITMAP\r\nFF\r\nENDCHAR\r\n"
                             "STARTCHAR euro\nENCODING 8364\nBBX 8 1 0 3\nBITMAP\nFF\nENDCHAR\n"
                             "STARTCHAR none\nENCODING -1\nBBX 8 1 0 3\nBITMAP\nFF\nENDCHAR\n"
                             "ENDFONT\n";
    FontSet font = ReadBdf(Bytes(file), CodePageNumbered(437)).font;
    // Only the A and the line remain: the Euro sign has no code in this page, and the encoding -1
    // names no character.
    EXPECT_EQ(font.present.count(), 2u);
    // The cell's top is 12 rows above the baseline and the A is 7 high, so it starts at row 12 - 7
    // = 5. Its offset of one column shifts each byte right by one: 70 becomes 38, 88 becomes 44
    // and F8 becomes 7C.
    GlyphLines a{0, 0, 0, 0, 0, 0x38, 0x44, 0x44, 0x7C, 0x44, 0x44, 0x44, 0, 0, 0, 0};
    EXPECT_EQ(font.glyphs[65], a);
    GlyphLines line{};
    // One row high and 3 above the baseline: 12 - (3 + 1) = row 8. Its encoding 9472 is U+2500,
    // which lands at code 196.
    line[8] = 0xFF;
    EXPECT_TRUE(font.present[196]);
    EXPECT_EQ(font.glyphs[196], line);
}

TEST(FontFormats, SourceAsAProgrammerReformattedIt)
{
    const FontSet font = TestFont();
    // Pascal: lower case, other blanks, (* *) comments, some values in $hex.
    std::string pascal = "(* my font *)\nconst MyFont: Array[1..3568] Of Byte = (";
    // The 3568 bytes declared are 223 glyphs of 16 rows, for the codes from FontFileFirstCode to
    // 255.
    for (int code = FontFileFirstCode; code < CodeCount; ++code)
        for (int row = 0; row < CellHeight; ++row) {
            char value[8];
            uint8_t byte = font.glyphs[size_t(code)][size_t(row)];
            std::snprintf(value, sizeof value, row % 2 ? "$%X" : "%u", byte);
            // The comma goes before each value but the first, as a Pascal list may not end in one.
            // The C list below does end in one, which C allows.
            pascal += std::string(code == FontFileFirstCode && row == 0 ? "" : ", ") + value;
        }
    pascal += "\n);\n";
    ExpectSameGlyphs(ReadPascal(Bytes(pascal)), font, FontFileFirstCode);
    // C: a flat array of decimal, octal and hexadecimal values, some with
    // the suffixes of C's integer types (0x00u).
    std::string c = "// my font\nstatic const unsigned char font[4096] = {";
    // The rows take these forms in turn, so each glyph mixes them. The leading zero matters: 65
    // written as 0101 has to be read as octal, not as 101.
    const char* const forms[] = {"%u", "0%o", "0x%02Xu", "%uUL", "0%oll", "0X%xLu"};
    for (int code = 0; code < CodeCount; ++code)
        for (int row = 0; row < CellHeight; ++row) {
            char value[16];
            std::snprintf(value, sizeof value, forms[row % std::size(forms)], font.glyphs[size_t(code)][size_t(row)]);
            c += std::string(value) + ",";
        }
    c += "};\n";
    ExpectSameGlyphs(ReadCArray(Bytes(c)), font, 0);
}

TEST(FontFormats, TextAfterAByteOrderMarkReads)
{
    // As an editor that saves UTF-8 with the mark may leave any text format.
    const FontSet font = TestFont();
    for (FontFormat format :
         {FontFormat::Bdf, FontFormat::Pascal, FontFormat::CArray, FontFormat::UnifontHex, FontFormat::Hexdraw}) {
        SCOPED_TRACE(InfoOf(format).name);
        // U+FEFF in UTF-8, put before a text that is otherwise just what the writer made.
        std::vector<uint8_t> file = {0xEF, 0xBB, 0xBF};
        std::vector<uint8_t> text = WriteFont(format, font, WriteOptions{});
        file.insert(file.end(), text.begin(), text.end());
        ExpectSameGlyphs(ReadFont(format, file).font, font, InfoOf(format).firstCode);
    }
}

TEST(FontFormats, NamesThatAreNoIdentifierAreRefused)
{
    for (const char* name : {"", "9lives", "my font", "a-b", "x;y"}) {
        EXPECT_THROW(WritePascal(TestFont(), name), FontError) << name;
        EXPECT_THROW(WriteCArray(TestFont(), name), FontError) << name;
    }
    // A family is text, but not empty, not control characters, not bytes
    // that are no UTF-8.
    const CodePage& page = CodePageNumbered(437);
    // In turn: empty, a line feed, the control character DEL, a lead byte with nothing after it,
    // and a surrogate (D800) encoded as if it were a character.
    for (const char* name : {"", "a\nb", "\x7F", "\xC3", "\xED\xA0\x80"}) {
        EXPECT_THROW(WriteBdf(TestFont(), name, page), FontError) << name;
        EXPECT_THROW(WriteTrueType(TestFont(), name, page), FontError) << name;
    }
    // A blank, a hyphen and a letter beyond ASCII are allowed in a family, though the hyphen also
    // separates the fields of the FONT line.
    EXPECT_NO_THROW(WriteBdf(TestFont(), "my font-\u00FC", page));
    // 126 characters is the longest name taken, for a BDF family as for a Pascal identifier; both
    // sides of the limit are tried.
    EXPECT_THROW(WriteBdf(TestFont(), std::string(127, 'x'), page), FontError);
    EXPECT_NO_THROW(WriteBdf(TestFont(), std::string(126, 'x'), page));
    EXPECT_THROW(WritePascal(TestFont(), std::string(127, 'x')), FontError);
    EXPECT_NO_THROW(WritePascal(TestFont(), std::string(126, 'x')));
}
