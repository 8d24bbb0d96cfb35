// GLYPHEDT.COM on each PC: the editor driven by key presses, its screens next
// to the same program's on the simulated PC, the glyphs and colours it
// leaves in the adapter, and the files it writes.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "glyphedit/editor.h"
#include "tests/support/pascal_check.h"
#include "tests/e2e/scenario.h"

using namespace Presses;

namespace {

ProgramUnderTest GlyphEdit()
{
    return {"GLYPHEDT.COM", GlyphEditMain};
}

bool Shows(const Snapshot& state, const std::string& text)
{
    for (int row = 1; row <= 25; ++row)
        if (state.RowText(row).find(text) != std::string::npos)
            return true;
    return false;
}

// The title screen, then the editor screen on the glyph of A.
void OpenEditor(Scenario& s, const Press& titleKey = Space)
{
    s.Start();
    s.Shoot("title");
    s.Send(titleKey);
    s.Shoot("editor");
}

// The glyph table of codes 33 to 255 as the adapter held it at start, with
// the given glyphs changed: the content of a font file.
std::vector<uint8_t> FontTable(const Snapshot& start, const std::map<int, std::vector<uint8_t>>& edited)
{
    std::vector<uint8_t> table;
    for (int code = 33; code <= 255; ++code) {
        auto glyph = edited.count(code) ? edited.at(code) : GlyphOf(start, code);
        table.insert(table.end(), glyph.begin(), glyph.end());
    }
    return table;
}

// A glyph of the start font with pixels (column, row), counted from 1, toggled.
std::vector<uint8_t> Toggled(const Snapshot& start, int code, const std::vector<std::pair<int, int>>& pixels)
{
    auto glyph = GlyphOf(start, code);
    for (auto [column, row] : pixels)
        glyph[row - 1] ^= uint8_t(0x80 >> (column - 1));
    return glyph;
}

// What a normal end leaves: exit code 0, the edited glyphs in the adapter and
// every other slot as before, the DAC and the cursor shape of the start (as
// the BIOS gives it and as the CRT controller shows it) with the cursor
// visible, and the two credit lines alone on the screen.
void ExpectNormalEnd(const Scenario& s, const std::map<int, std::vector<uint8_t>>& edited)
{
    EXPECT_EQ(s.ExitCode(), 0);
    const Snapshot& before = s.Before();
    const Snapshot& after = s.After();
    for (int code = 0; code < 256; ++code) {
        if (edited.count(code)) {
            EXPECT_EQ(GlyphOf(after, code), edited.at(code)) << "glyph " << code << " in the adapter";
            EXPECT_NE(GlyphOf(after, code), GlyphOf(before, code)) << "glyph " << code << " is not changed";
        } else {
            EXPECT_EQ(GlyphOf(after, code), GlyphOf(before, code)) << "glyph " << code << " changed";
        }
        EXPECT_TRUE(std::equal(after.Font.begin() + code * 32 + 16, after.Font.begin() + code * 32 + 32,
                               before.Font.begin() + code * 32 + 16))
            << "the unused lines of slot " << code << " changed";
    }
    EXPECT_TRUE(after.Dac == before.Dac) << "the DAC differs from its start";
    EXPECT_EQ(after.CursorShape, before.CursorShape);
    EXPECT_EQ(after.CursorLines, before.CursorLines) << "the cursor's scan lines in the CRT controller";
    EXPECT_EQ(after.CursorShape & 0x2000, 0) << "the cursor is switched off";
    EXPECT_NE(after.RowText(1).find("V1.0"), std::string::npos) << "first credit line: " << after.RowText(1);
    EXPECT_NE(after.RowText(2), std::string(80, ' ')) << "the second credit line is missing";
    for (int row = 3; row <= 25; ++row)
        EXPECT_EQ(after.RowText(row), std::string(80, ' ')) << "row " << row << " after the credits";
}

// A command of the editor whose dialog the user answers, and the line that
// the screen shows after it.
struct DialogAttempt {
    std::string Shot;  // the screenshot after it
    char Command;
    std::vector<std::string> Answers;  // typed at the prompts, each with Enter
    std::string Message;
};

// Each attempt from the editor with its screenshot, then Esc to the credits;
// both PCs show the same, and each attempt's line.
void MakeAttempts(Scenario& s, const std::vector<DialogAttempt>& attempts)
{
    for (const DialogAttempt& attempt : attempts) {
        s.Send(Character(attempt.Command));
        for (const std::string& answer : attempt.Answers)
            s.Send(TypedLine(answer));
        s.Shoot(attempt.Shot);
    }
    s.Send(Escape);
    s.Finish("credits");
    s.ExpectSameOnSimulatedPc();
    for (const DialogAttempt& attempt : attempts)
        EXPECT_TRUE(Shows(s.SimulatedAt(attempt.Shot), attempt.Message)) << attempt.Shot;
}

}  // namespace

TEST(GlyphEdit, EditsTwoGlyphsAndRestoresOne)
{
    Scenario s("glyphedit_edit", GlyphEdit());
    OpenEditor(s);
    s.Send({Space, Right, Down, Space});
    s.Shoot("A edited");
    s.Send({Tab, Space});
    s.Shoot("B edited");
    s.Send(ShiftTab);
    s.Shoot("back on A");
    s.Send(Home);
    s.Shoot("A restored");
    s.Send(Escape);
    s.Finish("credits");
    s.ExpectSameOnSimulatedPc();

    EXPECT_EQ(GlyphOf(s.SimulatedAt("A edited"), 'A'), Toggled(s.Before(), 'A', {{1, 1}, {2, 2}}));
    EXPECT_EQ(GlyphOf(s.SimulatedAt("back on A"), 'A'), Toggled(s.Before(), 'A', {{1, 1}, {2, 2}}));
    ExpectNormalEnd(s, {{'B', Toggled(s.Before(), 'B', {{1, 1}})}});
}

// The name goes to DOS as typed, which keeps eight characters of a longer
// one: the file is LONGFONT.FNT.
TEST(GlyphEdit, SavesFontAndLoadsItBack)
{
    Scenario s("glyphedit_save_load", GlyphEdit());
    OpenEditor(s);
    s.Send({Down, Down, Space});
    s.Send(Character('S'));
    s.Send(Typed("LONGFONTNAMX"));
    s.Send(Backspace);
    s.Send(TypedLine("E.FNT"));
    s.Shoot("saved");
    s.Send(Home);
    s.Shoot("restored");
    s.Send(Character('l'));
    s.Send(TypedLine("LONGFONT.FNT"));
    s.Shoot("loaded");
    s.Send(Escape);
    s.Finish("credits");
    s.ExpectSameOnSimulatedPc();

    EXPECT_TRUE(Shows(s.SimulatedAt("saved"), "Font saved."));
    EXPECT_TRUE(Shows(s.SimulatedAt("loaded"), "Font loaded."));
    auto editedA = Toggled(s.Before(), 'A', {{1, 3}});
    EXPECT_EQ(s.File("LONGFONT.FNT"), FontTable(s.Before(), {{'A', editedA}}));
    ExpectNormalEnd(s, {{'A', editedA}});
}

TEST(GlyphEdit, ReportsFilesItCannotUse)
{
    const std::vector<DialogAttempt> attempts = {
        {"save without a name", 'S', {""}, "File not saved."},
        {"load of a missing file", 'L', {"MISSING.FNT"}, "File could not be opened."},
        {"save over a read-only file", 'S', {"RO.FNT"}, "File not saved."},
        {"load of a read-only file", 'L', {"RO.FNT"}, "File could not be opened."},
        {"export over a read-only file", 'P', {"Font", "RO.FNT"}, "Unable to create file."},
    };
    const std::vector<uint8_t> readOnly(3568, 0x5A);
    Scenario s("glyphedit_failures", GlyphEdit());
    s.AddFile("RO.FNT", readOnly, true);
    OpenEditor(s);
    s.Send(Space);
    MakeAttempts(s, attempts);
    EXPECT_EQ(s.File("RO.FNT"), readOnly);
    EXPECT_FALSE(s.HasFile("MISSING.FNT"));
    ExpectNormalEnd(s, {{'A', Toggled(s.Before(), 'A', {{1, 1}})}});
}

// Down arrow (0, then 80, the code of P) on the title screen is used up
// there: the editor starts as after any key.
TEST(GlyphEdit, ExportsPascalSourceToFile)
{
    Scenario s("glyphedit_export", GlyphEdit());
    OpenEditor(s, Down);
    s.Send({Right, Right, Space, Tab, Tab, Down, Space});
    s.Send(Character('p'));
    s.Send(TypedLine("GlyphFont"));
    s.Send(TypedLine("FONT.PAS"));
    s.Shoot("exported");
    s.Send(Escape);
    s.Finish("credits");
    s.ExpectSameOnSimulatedPc();

    EXPECT_TRUE(Shows(s.SimulatedAt("exported"), "Pascal source saved."));
    std::map<int, std::vector<uint8_t>> edited = {{'A', Toggled(s.Before(), 'A', {{3, 1}})},
                                                  {'C', Toggled(s.Before(), 'C', {{1, 2}})}};
    EXPECT_EQ(PascalArrayBytes(s.File("FONT.PAS"), "GlyphFont", s.Pc().Folder()),
              FontTable(s.Before(), edited));
    ExpectNormalEnd(s, edited);
}

TEST(GlyphEdit, ExportsPascalSourceToRedirectedOutput)
{
    ProgramUnderTest program = GlyphEdit();
    program.Output = "OUT.PAS";
    Scenario s("glyphedit_export_stdout", program);
    OpenEditor(s);
    s.Send({Up, Space});
    s.Send(Character('P'));
    s.Send(TypedLine("Redirected"));
    s.Send(Enter);
    s.Shoot("exported");
    s.Send(Escape);
    s.Finish("credits");
    s.ExpectSameOnSimulatedPc();

    EXPECT_TRUE(Shows(s.SimulatedAt("exported"), "Pascal source saved."));
    auto editedA = Toggled(s.Before(), 'A', {{1, 16}});
    EXPECT_EQ(PascalArrayBytes(s.File("OUT.PAS"), "Redirected", s.Pc().Folder()),
              FontTable(s.Before(), {{'A', editedA}}));
    ExpectNormalEnd(s, {{'A', editedA}});
}

TEST(GlyphEdit, CtrlBreakEndsWithExitCode255AndDosGoesOn)
{
    ProgramUnderTest program = GlyphEdit();
    program.PressesCtrlBreak = true;
    Scenario s("glyphedit_break", program);
    OpenEditor(s);
    s.Send(Space);
    s.Shoot("A edited");
    s.Send(CtrlBreak);
    // Ctrl-Break once more, now that WAITKEY runs where the editor was: it
    // must reach DOS's own handling again, not the editor's. A DOS that acts
    // on a break itself ends WAITKEY, which FreeCOM reports as exit code 3;
    // elsewhere WAITKEY reads on.
    const bool dosActs = s.Pc().DosActsOnBreak();
    if (dosActs)
        s.Pc().ExpectTerminatePrompt();
    s.Finish("after the break", {CtrlBreak, Character('x')});
    s.ExpectSameOnSimulatedPc();

    EXPECT_EQ(s.ExitCode(), 255);
    EXPECT_EQ(s.FollowingExitCode(), dosActs ? 3 : 'x');
    EXPECT_EQ(GlyphOf(s.After(), 'A'), Toggled(s.Before(), 'A', {{1, 1}}));
    EXPECT_TRUE(s.After().Dac == s.Before().Dac);
}

// DOS opens a device name in any folder and with any extension: the load must
// not read zeros over the font (NUL, PRN, LPT1) or wait for input (CON, AUX),
// the save must not claim a font that NUL swallowed or write it over the
// screen (CON).
TEST(GlyphEdit, DeviceNamesAreNeitherLoadedNorSavedTo)
{
    const std::vector<DialogAttempt> attempts = {
        {"load of NUL.FNT", 'L', {"NUL.FNT"}, "File could not be opened."},
        {"load of PRN", 'L', {"PRN"}, "File could not be opened."},
        {"load of LPT1", 'L', {"LPT1"}, "File could not be opened."},
        {"load of CON", 'L', {"CON"}, "File could not be opened."},
        {"load of AUX", 'L', {"AUX"}, "File could not be opened."},
        {"save to NUL", 'S', {"NUL"}, "File not saved."},
        {"save to CON", 'S', {"CON"}, "File not saved."},
        {"save to PRN.FNT", 'S', {"PRN.FNT"}, "File not saved."},
        {"save to COM1", 'S', {"COM1"}, "File not saved."},
    };
    Scenario s("glyphedit_devices", GlyphEdit());
    OpenEditor(s);
    s.Send(Space);
    MakeAttempts(s, attempts);
    for (const DialogAttempt& attempt : attempts)
        EXPECT_FALSE(s.HasFile(attempt.Answers[0])) << attempt.Answers[0];
    ExpectNormalEnd(s, {{'A', Toggled(s.Before(), 'A', {{1, 1}})}});
}

// The break comes while the save dialog waits for the rest of a name, from
// the break interrupt alone, with no key in the buffer: the program ends at
// once and the next key reaches the following command. The cursor is back.
TEST(GlyphEdit, CtrlBreakInADialogEndsAtOnceWithTheCursorBack)
{
    ProgramUnderTest program = GlyphEdit();
    program.PressesCtrlBreak = true;
    Scenario s("glyphedit_break_dialog", program);
    OpenEditor(s);
    s.Send(Character('S'));
    s.Send(Typed("HALF"));
    s.Shoot("typing a name");
    s.Send(CtrlBreak);
    s.Finish("after the break");
    s.ExpectSameOnSimulatedPc();

    EXPECT_EQ(s.ExitCode(), 255);
    EXPECT_EQ(s.FollowingExitCode(), 'x');
    EXPECT_EQ(s.After().CursorShape, s.Before().CursorShape);
    EXPECT_EQ(s.After().CursorLines, s.Before().CursorLines) << "the cursor's scan lines in the CRT controller";
    EXPECT_EQ(s.After().CursorShape & 0x2000, 0) << "the cursor is switched off";
    EXPECT_FALSE(s.HasFile("HALF"));
}

// A save and an export over files on a floppy in its own drive, once with too
// little room for the new content beside the old (2 KB: cutting the old
// files, of one cluster each, would not make room either) and once with
// enough: the old files survive the failures whole, and are replaced whole
// when there is room; nothing else is left on the floppy.
TEST(GlyphEdit, SaveAndExportOverFilesOnAFloppyKeepThemUnlessComplete)
{
    const std::vector<uint8_t> oldFont(1024, 0x5A);
    const std::string oldSourceText = "program Old; begin end.\r\n";
    const std::vector<uint8_t> oldSource(oldSourceText.begin(), oldSourceText.end());
    struct Case {
        const char* Name;
        uint64_t FreeBytes;
        const char* SaveMessage;
        const char* ExportMessage;
    };
    const Case cases[] = {
        {"glyphedit_floppy_full", 2048, "Write failed: file not saved.", "Write failed: source not saved."},
        {"glyphedit_floppy_room", 20480, "Font saved.", "Pascal source saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Scenario s(c.Name, GlyphEdit());
        s.AddFloppy({{"OLD.FNT", oldFont}, {"OLD.PAS", oldSource}}, c.FreeBytes);
        OpenEditor(s);
        s.Send(Space);
        s.Send(Character('S'));
        const std::string drive = std::string(1, s.Pc().FloppyDrive()) + ":\\";
        s.Send(TypedLine(drive + "OLD.FNT"));
        s.Shoot("save");
        s.Send(Character('P'));
        s.Send(TypedLine("Floppy"));
        s.Send(TypedLine(drive + "OLD.PAS"));
        s.Shoot("export");
        s.Send(Escape);
        s.Finish("credits");
        s.ExpectSameOnSimulatedPc();

        EXPECT_TRUE(Shows(s.SimulatedAt("save"), c.SaveMessage));
        EXPECT_TRUE(Shows(s.SimulatedAt("export"), c.ExportMessage));
        auto floppy = s.FloppyFiles();
        std::set<std::string> names;
        for (const auto& [name, bytes] : floppy)
            names.insert(name);
        EXPECT_EQ(names, (std::set<std::string>{"FILLER.BIN", "OLD.FNT", "OLD.PAS"}));
        auto editedA = Toggled(s.Before(), 'A', {{1, 1}});
        if (c.FreeBytes == 2048) {
            EXPECT_TRUE(floppy["OLD.FNT"] == oldFont) << "the old font file is changed";
            EXPECT_TRUE(floppy["OLD.PAS"] == oldSource) << "the old source is changed";
        } else {
            EXPECT_EQ(floppy["OLD.FNT"], FontTable(s.Before(), {{'A', editedA}}));
            EXPECT_EQ(PascalArrayBytes(floppy["OLD.PAS"], "Floppy", s.Pc().Folder()),
                      FontTable(s.Before(), {{'A', editedA}}));
        }
        ExpectNormalEnd(s, {{'A', editedA}});
    }
}

// DOSBox's DOS takes * and ? in a name to open, create, delete or rename as
// a pattern: a save to A:\\*.FNT made a file of that name and deleted the
// files that matched. Such a name is refused with the dialog's usual line,
// on a floppy and on the working drive, and every file stays as it was.
TEST(GlyphEdit, WildcardNamesAreRefusedAndTouchNoFile)
{
    const std::vector<uint8_t> keepFont(3568, 0x5A);
    const std::string keepSourceText = "program Keep; begin end.\r\n";
    const std::vector<uint8_t> keepSource(keepSourceText.begin(), keepSourceText.end());
    Scenario s("glyphedit_wildcards", GlyphEdit());
    s.AddFloppy({{"KEEP.FNT", keepFont}, {"KEEP.PAS", keepSource}}, 20480);
    s.AddFile("KEEP.FNT", keepFont);
    s.AddFile("AB.FNT", keepFont);
    OpenEditor(s);
    s.Send(Space);
    const std::string floppy = std::string(1, s.Pc().FloppyDrive()) + ":\\";
    const std::vector<DialogAttempt> attempts = {
        {"save to *.FNT on the floppy", 'S', {floppy + "*.FNT"}, "File not saved."},
        {"export to *.PAS on the floppy", 'P', {"F", floppy + "*.PAS"}, "Unable to create file."},
        {"load of *.FNT on the floppy", 'L', {floppy + "*.FNT"}, "File could not be opened."},
        {"save to *.FNT", 'S', {"*.FNT"}, "File not saved."},
        {"save to A?.FNT", 'S', {"A?.FNT"}, "File not saved."},
        {"export to *.*", 'P', {"F", "*.*"}, "Unable to create file."},
        {"load of K???.FNT", 'L', {"K???.FNT"}, "File could not be opened."},
    };
    MakeAttempts(s, attempts);
    auto files = s.FloppyFiles();
    std::set<std::string> names;
    for (const auto& [name, bytes] : files)
        names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"FILLER.BIN", "KEEP.FNT", "KEEP.PAS"}));
    EXPECT_TRUE(files["KEEP.FNT"] == keepFont);
    EXPECT_TRUE(files["KEEP.PAS"] == keepSource);
    EXPECT_EQ(s.File("KEEP.FNT"), keepFont);
    EXPECT_EQ(s.File("AB.FNT"), keepFont);
    for (const char* made : {"*.FNT", "A?.FNT", "*.*", "~SAVING0.TMP"})
        EXPECT_FALSE(s.HasFile(made)) << made;
    ExpectNormalEnd(s, {{'A', Toggled(s.Before(), 'A', {{1, 1}})}});
}

// Standard output not redirected: DOS writes the source over the screen and
// scrolls the editor away; the editor is drawn again at once, with the
// outcome in the dialog area, and editing goes on.
TEST(GlyphEdit, ExportToTheScreenDrawsTheEditorAgain)
{
    Scenario s("glyphedit_export_screen", GlyphEdit());
    OpenEditor(s);
    s.Send(Space);
    s.Shoot("A edited");
    s.Send(Character('P'));
    s.Send(TypedLine("Shown"));
    s.Send(Enter);
    s.Shoot("exported");
    s.Send({Right, Space});
    s.Shoot("editing goes on");
    s.Send(Escape);
    s.Finish("credits");
    s.ExpectSameOnSimulatedPc();

    const Snapshot& edited = s.SimulatedAt("A edited");
    const Snapshot& exported = s.SimulatedAt("exported");
    EXPECT_TRUE(Shows(exported, "Pascal source saved."));
    for (int row : {1, 16, 18, 20, 21, 22, 23, 24, 25})
        EXPECT_EQ(exported.RowText(row), edited.RowText(row)) << "row " << row;
    ExpectNormalEnd(s, {{'A', Toggled(s.Before(), 'A', {{1, 1}, {2, 1}})}});
}

// A font of its own for the command line: every glyph a stripe pattern that
// no BIOS font has.
static std::vector<uint8_t> StripedFont()
{
    std::vector<uint8_t> bytes;
    for (int code = 33; code <= 255; ++code)
        for (int line = 0; line < 16; ++line)
            bytes.push_back(uint8_t(line % 2 ? code : ~code));
    return bytes;
}

// The file's glyphs are on the screens from the title on, and Home gives back
// the file's glyph, not the BIOS's.
TEST(GlyphEdit, StartsFromTheFontNamedOnItsCommandLine)
{
    ProgramUnderTest program = GlyphEdit();
    program.Arguments = "MINE.FNT";
    Scenario s("glyphedit_font_argument", program);
    s.AddFile("MINE.FNT", StripedFont());
    OpenEditor(s);
    s.Send(Space);
    s.Shoot("A edited");
    s.Send(Home);
    s.Shoot("A restored");
    s.Send(Escape);
    s.Finish("credits");
    s.ExpectSameOnSimulatedPc();

    EXPECT_EQ(s.ExitCode(), 0);
    EXPECT_EQ(FontTable(s.After(), {}), StripedFont());
    for (int code = 0; code <= 32; ++code)
        EXPECT_EQ(GlyphOf(s.After(), code), GlyphOf(s.Before(), code)) << "glyph " << code;
}

TEST(GlyphEdit, RefusesANamedFileThatIsNoFontFileBeforeTheScreenIsTouched)
{
    ProgramUnderTest program = GlyphEdit();
    program.Arguments = "HALF.FNT";
    Scenario s("glyphedit_font_argument_refused", program);
    s.AddFile("HALF.FNT", std::vector<uint8_t>(1784, 0x18));
    s.Start();
    s.Finish("the refusal");
    s.ExpectSameOnSimulatedPc();

    EXPECT_EQ(s.ExitCode(), 1);
    EXPECT_TRUE(Shows(s.After(), "HALF.FNT is not a font file: 1784 bytes, not 3568."));
    EXPECT_TRUE(s.After().Font == s.Before().Font);
    EXPECT_TRUE(s.After().Dac == s.Before().Dac);
}
