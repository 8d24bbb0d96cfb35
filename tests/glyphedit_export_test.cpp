// The exported Pascal declaration: its lines, and the export dialog on the
// simulated PC with a real folder as drive C.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "glyphedit/font_tables.h"
#include "tests/glyphedit_dialog.h"
#include "tests/support/pascal_check.h"
#include "glyphedit/pascal_export.h"
#include "fontformats/pascal_format.h"

namespace {

std::string Header(const char* identifier)
{
    char line[PascalLineCapacity];
    return std::string(line, FormatPascalHeader(line, identifier));
}

std::string GlyphLine(int16_t code, const Glyph& glyph)
{
    char line[PascalLineCapacity];
    return std::string(line, FormatPascalGlyphLine(line, code, glyph.Lines));
}

const Glyph MixedGlyph{{0, 9, 10, 99, 100, 255, 1, 128, 16, 56, 108, 198, 254, 7, 200, 42}};

}  // namespace

TEST(PascalExport, HeaderKeepsTheIdentifierAsTyped)
{
    EXPECT_EQ(Header("GlyphFont"), "Const  GlyphFont  :  array [1..3568] of byte = (\r\n");
    EXPECT_EQ(Header(" my font{"), "Const   my font{  :  array [1..3568] of byte = (\r\n");
}

TEST(PascalExport, EmptyIdentifierLeavesFourBlanksBeforeTheColon)
{
    EXPECT_EQ(Header(""), "Const    :  array [1..3568] of byte = (\r\n");
}

TEST(PascalExport, HeaderTakesTheLongestTypedIdentifier)
{
    std::string identifier(LineCapacity, 'x');
    std::string header = Header(identifier.c_str());
    EXPECT_EQ(header, "Const  " + identifier + "  :  array [1..3568] of byte = (\r\n");
}

TEST(PascalExport, LabelledLinesEndInAComma)
{
    EXPECT_EQ(GlyphLine(33, Glyph{}), "{33} 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\r\n");
    EXPECT_EQ(GlyphLine(254, MixedGlyph),
              "{254} 0,9,10,99,100,255,1,128,16,56,108,198,254,7,200,42,\r\n");
    EXPECT_EQ(GlyphLine(100, MixedGlyph),
              "{100} 0,9,10,99,100,255,1,128,16,56,108,198,254,7,200,42,\r\n");
}

TEST(PascalExport, LastLineHasNoLabelAndClosesTheArray)
{
    EXPECT_EQ(GlyphLine(255, MixedGlyph), "0,9,10,99,100,255,1,128,16,56,108,198,254,7,200,42);\r\n");
    EXPECT_EQ(GlyphLine(255, Glyph{}), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0);\r\n");
}

// The export dialog on the simulated PC, with a real folder as drive C.
namespace {

std::string Golden()
{
    std::ifstream in(std::string(GOLDEN_DIR) + "/glyphedit_export.pas", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The test font of the golden file: byte i of the table is i * 7 + i / 16.
void SetTestFont()
{
    uint8_t* table = reinterpret_cast<uint8_t*>(&FontTable);
    for (uint16_t i = 0; i < FontFileBytes; ++i) table[i] = uint8_t(i * 7 + i / 16);
}

void ExportDialog()
{
    ConsoleStart();
    SetBackground(Black);
    ExportPascalSource();
}

class Export : public DialogTest {
protected:
    Export() { SetTestFont(); }

    void RunExport(const std::string& identifier, const std::string& name)
    {
        RunDialog(ExportDialog, {identifier, name});
    }
};

}  // namespace

TEST_F(Export, WritesTheDeclarationToTheNamedFile)
{
    DiskFolder();
    RunExport("GlyphFont", "FONT.PAS");
    EXPECT_EQ(DiskFile("FONT.PAS"), Golden());
    EXPECT_EQ(DialogLine(1), "\xC4\xC4\xC4 Save Pascal Source Code \xC4\xC4\xC4");
    EXPECT_EQ(DialogColour(1), 0x09);
    EXPECT_EQ(DialogLine(2), "");
    EXPECT_EQ(DialogLine(3), "Constant Identifier: GlyphFont");
    EXPECT_EQ(DialogColour(3), 0x02);
    EXPECT_EQ(pc.TakeSnapshot().Attribute(39 + 21, 6), 0x0A);
    EXPECT_EQ(DialogLine(4), "Save file name: FONT.PAS");
    EXPECT_EQ(pc.TakeSnapshot().Attribute(39 + 16, 7), 0x0A);
    EXPECT_EQ(DialogLine(5), "Pascal source saved.");
    EXPECT_EQ(DialogColour(5), 0x02);
}

TEST_F(Export, EmptyFileNameWritesToStandardOutput)
{
    // No disk folder: any file service the export called would fail the run.
    pc.dos.RedirectStandardOutput();
    RunExport("", "");
    std::string golden = Golden();
    std::string expected = "Const  " + golden.substr(golden.find("  :  array"));
    EXPECT_EQ(pc.dos.StandardOutput(), expected);
    EXPECT_EQ(DialogLine(5), "Pascal source saved.");
}

// DOS writes the text over the screen, which scrolls the editor away: it is
// drawn again at once, and the dialog tells the outcome there.
TEST_F(Export, ToTheScreenDrawsTheEditorAgain)
{
    for (const char* name : {"", "CON"}) {
        SCOPED_TRACE(name);
        DiskFolder();
        pc.trace.Clear();
        RunExport("GlyphFont", name);
        int lines = 0;
        for (const sim::InterruptCall& call : pc.trace.interrupts)
            lines += call.number == 0x21 && call.before.AX >> 8 == 0x40;
        EXPECT_EQ(lines, 224) << "the text went to DOS line by line";
        Snapshot screen = pc.TakeSnapshot();
        EXPECT_EQ(screen.RowText(18, 34, 57), "[Character Being Edited]");
        EXPECT_EQ(screen.RowText(5, 11, 13), "S \xFE");
        EXPECT_EQ(DialogLine(1), "\xC4\xC4\xC4 Save Pascal Source Code \xC4\xC4\xC4");
        EXPECT_EQ(DialogLine(2), "");
        EXPECT_EQ(DialogLine(3), "Pascal source saved.");
        EXPECT_EQ(DialogColour(3), 0x02);
        EXPECT_EQ(screen.RowText(25, 1, 80), std::string(80, ' ')) << "no line of the text is left";
    }
}

// Printing the source is a DOS habit: PRN takes the text as it is.
TEST_F(Export, ToThePrinterPrintsTheText)
{
    DiskFolder();
    RunExport("GlyphFont", "PRN");
    EXPECT_EQ(pc.dos.Printed(), Golden());
    EXPECT_EQ(DialogLine(5), "Pascal source saved.");
    EXPECT_TRUE(std::filesystem::is_empty(DiskFolder()));
}

TEST_F(Export, ReplacesAnExistingFile)
{
    PutDiskFile("FONT.PAS", std::string(20000, 'z'));
    RunExport("GlyphFont", "FONT.PAS");
    EXPECT_EQ(DiskFile("FONT.PAS"), Golden());
    EXPECT_EQ(DialogLine(5), "Pascal source saved.");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DiskFolder()), {}), 1) << "no file left beside it";
}

// DOSBox's DOS would take * and ? as a pattern, create a file of that name
// and delete the file that matched; no such name reaches DOS.
TEST_F(Export, WildcardNamesTouchNoFile)
{
    PutDiskFile("KEEP.PAS", "keep");
    PutDiskFile("RO.PAS", "read-only", true);
    for (const char* name : {"*.PAS", "K?EP.PAS", "*.*", "R?.PAS"}) {
        RunExport("GlyphFont", name);
        EXPECT_EQ(DialogLine(5), "Unable to create file.") << name;
    }
    EXPECT_EQ(DiskFile("KEEP.PAS"), "keep");
    EXPECT_EQ(DiskFile("RO.PAS"), "read-only");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DiskFolder()), {}), 2) << "no file made";
}

TEST_F(Export, RefusedFileIsLeftAsItWas)
{
    PutDiskFile("LOCKED.PAS", "keep", true);
    std::filesystem::create_directory(DiskFolder() / "FOLDER");
    for (const char* name : {"LOCKED.PAS", "FOLDER", "NOWHERE\\FONT.PAS"}) {
        RunExport("GlyphFont", name);
        EXPECT_EQ(DialogLine(5), "Unable to create file.") << name;
        EXPECT_EQ(DialogColour(5), 0x0C);
    }
    EXPECT_EQ(DiskFile("LOCKED.PAS"), "keep");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DiskFolder()), {}), 2);
}

TEST_F(Export, FullDiskKeepsTheSourceThatWasThere)
{
    PutDiskFile("OLD.PAS", "program Old; begin end.");
    pc.dos.SetFreeSpace(5000);
    RunExport("GlyphFont", "OLD.PAS");
    EXPECT_EQ(DialogLine(5), "Write failed: source not saved.");
    EXPECT_EQ(DialogColour(5), 0x0C);
    EXPECT_EQ(DiskFile("OLD.PAS"), "program Old; begin end.");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DiskFolder()), {}), 1);
}

TEST_F(Export, FullDiskIsReportedAndLeavesNoPartialFile)
{
    DiskFolder();
    pc.dos.SetFreeSpace(5000);
    RunExport("GlyphFont", "FONT.PAS");
    EXPECT_EQ(DialogLine(5), "Write failed: source not saved.");
    EXPECT_EQ(DialogColour(5), 0x0C);
    EXPECT_FALSE(std::filesystem::exists(DiskFolder() / "FONT.PAS"));
}

// The export must be real Pascal: Free Pascal compiles it into a program that
// writes the array back out, and the bytes must be the font's.
TEST_F(Export, FreePascalCompilesItBackIntoTheFont)
{
    DiskFolder();
    RunExport("GlyphFont", "FONT.PAS");
    std::string source = DiskFile("FONT.PAS");
    std::vector<uint8_t> bytes =
        PascalArrayBytes(std::vector<uint8_t>(source.begin(), source.end()), "GlyphFont", DiskFolder());
    ASSERT_EQ(bytes.size(), FontFileBytes);
    EXPECT_EQ(std::memcmp(bytes.data(), &FontTable, FontFileBytes), 0);
}
