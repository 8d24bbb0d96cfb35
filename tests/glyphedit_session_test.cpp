// The editor as the user meets it: whole sessions of scripted key presses on
// the simulated PC, the key table, and the editor's own drawing cell by cell.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/bios_services.h"
#include "console/console.h"
#include "glyphedit/editor.h"
#include "glyphedit/editor_screens.h"
#include "glyphedit/font_tables.h"
#include "platform/sim/pc_test.h"

namespace {

using sim::Key;
namespace Keys = sim::Keys;
using GlyphBytes = std::array<uint8_t, FontFileGlyphLines>;

// Packs a text attribute, background in the high four bits and foreground in the low four:
// Attr(15, 1) is 0x1F. Both must be at most 15, or the foreground runs into the background bits.
constexpr uint8_t Attr(uint8_t foreground, uint8_t background = 0)
{
    return uint8_t(background << 4 | foreground);
}

// Copies the lines into a std::array, which compares by content and can be held against
// AdapterGlyph; a bare array in EXPECT_EQ would not compare its bytes.
GlyphBytes BytesOf(const Glyph& glyph)
{
    GlyphBytes bytes;
    std::memcpy(bytes.data(), glyph.Lines, FontFileGlyphLines);
    return bytes;
}

// Fixture for whole sessions. The keys are queued first, RunUntilKeysRunOut then runs the program
// and keeps a snapshot, and the Expect helpers read that snapshot together with the adapter and
// the tables.
class Editor : public sim::PcTest {
protected:
    // Records font, palette and cursor shape before any program code has run, so that the tests
    // can tell what the editor changed and what it put back.
    Editor()
    {
        for (int code = 0; code < 256; ++code) startFont[code] = AdapterGlyph(code);
        startDac = pc.dac.Palette();
        startCursor = pc.bios.CursorShape();
    }

    // Reads a glyph straight from the adapter's font memory in plane 2, not from the program's
    // table. Each code owns 32 bytes there, of which the first FontFileGlyphLines are taken: code
    // 65 starts at 65 * 32 = 2080.
    GlyphBytes AdapterGlyph(int code)
    {
        GlyphBytes bytes;
        for (uint16_t i = 0; i < FontFileGlyphLines; ++i) bytes[i] = pc.video.PlaneAt(2)[code * 32 + i];
        return bytes;
    }

    // Only queues the keys. Nothing reacts to them until the program is run, so a test scripts its
    // whole session beforehand.
    void Press(std::initializer_list<Key> keys)
    {
        for (Key key : keys) pc.keyboard.Press(key);
    }
    // Answers one prompt of a dialog. An empty text is a bare Enter, which gives an empty answer.
    void Type(const std::string& text)
    {
        pc.keyboard.Type(text);
        pc.keyboard.Press(Keys::Enter);
    }

    // Runs the program on the keys queued; it ends waiting for the next one.
    void RunUntilKeysRunOut()
    {
        sim::RunOutcome outcome = sim::RunProgram(pc, GlyphEditMain);
        ASSERT_EQ(outcome.kind, sim::RunOutcome::Kind::WaitingForKey) << sim::Describe(outcome);
        // Taken after the run, as ExpectEditorShows and ExpectDialogAreaBlank look at this copy
        // and not at the live display.
        screen = pc.TakeSnapshot();
    }

    // The grid, the cursor cell, the current character and the character line
    // as they must look at a key wait.
    void ExpectEditorShows(int code, const GlyphBytes& glyph, int cursorX, int cursorY)
    {
        for (int row = 1; row <= 16; ++row) {
            for (int column = 1; column <= 8; ++column) {
                // The highest bit is the leftmost pixel: column 1 shifts the byte right by 7,
                // column 8 by 0.
                bool set = glyph[row - 1] >> (8 - column) & 1;
                bool cursor = column == cursorX && row == cursorY;
                // A set pixel keeps its block under the cursor; only an unset one turns from the
                // dot into a blank there.
                uint8_t character = set ? 254 : cursor ? ' '
                                                       : 250;
                // The cursor's colours win over those of a set pixel, so the cursor cell is
                // Attr(15, 1) either way.
                uint8_t attribute = cursor ? Attr(15, 1) : set ? Attr(9)
                                                               : Attr(3);
                EXPECT_EQ(screen.Character(column, row), character) << column << "," << row;
                EXPECT_EQ(screen.Attribute(column, row), attribute) << column << "," << row;
            }
        }
        EXPECT_EQ(screen.Character(4, 18), code);
        EXPECT_EQ(screen.Attribute(4, 18), Attr(10));

        std::string number = std::to_string(code);
        std::string line = "Character " + number + " byte values: ";
        // Compares just the length of the text, since a longer line drawn earlier may leave a
        // blank behind it.
        EXPECT_EQ(screen.RowText(21, 1, int(line.size())), line);
        // The four checks sit on both sides of each colour change. For code 65, column 10 is the
        // blank before the number, 11 and 12 are its digits, and 13 is the blank after it.
        EXPECT_EQ(screen.Attribute(10, 21), Attr(10));
        EXPECT_EQ(screen.Attribute(11, 21), Attr(14));
        EXPECT_EQ(screen.Attribute(int(10 + number.size()), 21), Attr(14));
        EXPECT_EQ(screen.Attribute(int(11 + number.size()), 21), Attr(10));
        std::string list = "(";
        for (int i = 0; i < 16; ++i) list += std::to_string(glyph[i]) + (i < 15 ? "," : ")");
        // Padding to the full row also proves that nothing of a longer list drawn earlier is left.
        list.resize(80, ' ');
        EXPECT_EQ(screen.RowText(22, 1, 80), list);
        for (int column = 1; column <= 80; ++column) EXPECT_EQ(screen.Attribute(column, 22), Attr(2));
    }

    // Holds the table in memory against the font the adapter displays. The codes below
    // FontFileFirstCode are left out because the table has no entry for them.
    void ExpectTablesEqualAdapter()
    {
        for (int code = FontFileFirstCode; code <= FontFileLastCode; ++code)
            ASSERT_EQ(BytesOf(GlyphOf(FontTable, int16_t(code))), AdapterGlyph(code)) << code;
    }

    void ExpectDialogAreaBlank()
    {
        // Row 4 is where a dialog puts its heading, and columns 39 to 79 make 41 blanks.
        for (int row = 4; row <= 17; ++row) EXPECT_EQ(screen.RowText(row, 39, 79), std::string(41, ' ')) << row;
    }

    std::array<GlyphBytes, 256> startFont;
    std::array<uint8_t, 768> startDac;
    uint16_t startCursor;
    Snapshot screen;
};

// Builds the expected glyph from cells given as column and row, both counted from 1. The pixels
// are flipped by exclusive or, so naming a cell twice restores it. Cell {8, 16} flips bit 0x01 of
// the last byte.
GlyphBytes WithPixelsFlipped(GlyphBytes glyph, std::initializer_list<std::pair<int, int>> cells)
{
    for (auto [column, row] : cells) glyph[row - 1] ^= uint8_t(0x80 >> (column - 1));
    return glyph;
}

}  // namespace

TEST_F(Editor, StartsOnTheGlyphOfAAfterTheTitleKey)
{
    Press({Keys::Down});  // on the title screen: used up there
    RunUntilKeysRunOut();
    EXPECT_EQ(CurrentChar, 65);
    EXPECT_EQ(CursorX, 1);
    // Would be 2 if the Down key had reached the editor.
    EXPECT_EQ(CursorY, 1);
    ExpectEditorShows(65, startFont[65], 1, 1);
    ExpectDialogAreaBlank();
    EXPECT_EQ(std::memcmp(&FontTable, &StartupFont, FontFileBytes), 0);
    ExpectTablesEqualAdapter();
    EXPECT_EQ(pc.dac.Palette(), startDac);
    EXPECT_TRUE(pc.bios.CursorShape() & CursorOffBit) << "hardware cursor not hidden";
}

TEST_F(Editor, EditsReachTableAdapterAndScreenAtOnce)
{
    // The first Enter only leaves the title screen; the keys after it are the editor's.
    Press({Keys::Enter,
           Keys::Space,               // (1,1)
           Keys::Up, Keys::Space,     // row 1 wraps to 16
           Keys::Left, Keys::Space,   // column 1 wraps to 8
           Keys::Right, Keys::Down,   // back to (1,1) through both wraps
           Keys::Space, Keys::Space,  // twice: no change
           Keys::Right});
    RunUntilKeysRunOut();
    // Three cells differ in the end. The two extra presses of Space at (1,1) cancel out, so that
    // cell counts as flipped once.
    GlyphBytes edited = WithPixelsFlipped(startFont[65], {{1, 1}, {1, 16}, {8, 16}});
    EXPECT_EQ(CursorX, 2);
    EXPECT_EQ(CursorY, 1);
    EXPECT_EQ(BytesOf(GlyphOf(FontTable, 65)), edited);
    EXPECT_EQ(AdapterGlyph(65), edited);
    // Edits go to FontTable and the adapter; the startup copy must keep the original glyph.
    EXPECT_EQ(BytesOf(GlyphOf(StartupFont, 65)), startFont[65]);
    ExpectEditorShows(65, edited, 2, 1);
    // An edit may upload only its own glyph; the other 255 must still be as they were at the
    // start.
    for (int code = 0; code < 256; ++code)
        if (code != 65) { ASSERT_EQ(AdapterGlyph(code), startFont[code]) << code; }
}

TEST_F(Editor, TabSelectsWithoutCarryingTheOldGrid)
{
    Press({Keys::Enter, Keys::Right, Keys::Space, Keys::Tab});
    RunUntilKeysRunOut();
    GlyphBytes editedA = WithPixelsFlipped(startFont[65], {{2, 1}});
    EXPECT_EQ(CurrentChar, 66);
    EXPECT_EQ(AdapterGlyph(65), editedA);
    // If the grid were stored after the character had changed, the edited A would turn up here in
    // the glyph of B.
    EXPECT_EQ(AdapterGlyph(66), startFont[66]);
    ExpectTablesEqualAdapter();
    // Selecting a character also moves the grid cursor from (2,1) back to (1,1). HandleKey alone
    // leaves the cursor where it is, as the tab rows of the key table show, so this comes from the
    // code around it.
    ExpectEditorShows(66, startFont[66], 1, 1);
}

TEST_F(Editor, ShiftTabSelectsThePreviousCharacter)
{
    // Goes from 65 over 64 to 63. The Down before it gives the selection a cursor position to
    // reset.
    Press({Keys::Enter, Keys::Down, Keys::ShiftTab, Keys::ShiftTab});
    RunUntilKeysRunOut();
    EXPECT_EQ(CurrentChar, 63);
    ExpectTablesEqualAdapter();
    ExpectEditorShows(63, startFont[63], 1, 1);
}

TEST_F(Editor, LoadPutsTheFileInTheAdapterAndHomeRestoresTheStartGlyph)
{
    std::vector<uint8_t> file(FontFileBytes);
    // The values wrap at 256, which makes a pattern whose glyphs can be told from those of the
    // startup font.
    for (size_t i = 0; i < file.size(); ++i) file[i] = uint8_t(i * 13 + 5);
    PutDiskFile("OTHER.FNT", std::string(file.begin(), file.end()));
    auto fileGlyph = [&](int code) {
        GlyphBytes bytes;
        // The file begins with code 33 and holds 16 bytes for each glyph, so code 66 is found at
        // 33 * 16 = 528. Codes below 33 must not be passed.
        std::memcpy(bytes.data(), &file[size_t(code - 33) * 16], 16);
        return bytes;
    };

    Press({Keys::Enter, Keys::Tab, Key{'l', 0x26}});
    Type("OTHER.FNT");
    // Right moves the cursor off column 1, so that finding it there again is the work of Home.
    // Down then leaves row 2, which shows that editing goes on from the top.
    Press({Keys::Right, Keys::Home, Keys::Down});
    RunUntilKeysRunOut();

    EXPECT_EQ(screen.RowText(7, 39, 50), "Font loaded.");
    EXPECT_EQ(CurrentChar, 66);
    EXPECT_EQ(CursorY, 2);
    EXPECT_EQ(CursorX, 1) << "Home puts the grid cursor home";
    // Home brings back the glyph the program started with, not the one just loaded from the file.
    ExpectEditorShows(66, startFont[66], 1, 2);
    ExpectTablesEqualAdapter();
    // The file has no glyphs for these codes, so a load must leave them alone in the adapter.
    for (int code = 0; code < 33; ++code) EXPECT_EQ(AdapterGlyph(code), startFont[code]) << code;
    for (int code = 33; code < 256; ++code)
        if (code != 66) { ASSERT_EQ(AdapterGlyph(code), fileGlyph(code)) << code; }
}

TEST_F(Editor, DialogKeysWorkInBothCases)
{
    DiskFolder();
    Press({Keys::Enter, Key{'s', 0x1F}});
    Type("LOWER.FNT");
    Press({Key{'S', 0x1F}});
    Type("UPPER.FNT");
    Press({Key{'p', 0x19}});
    // The Pascal dialog asks twice, first for the identifier and then for the file name, so each P
    // takes two answers.
    Type("Lower");
    Type("LOWER.PAS");
    Press({Key{'P', 0x19}});
    Type("Upper");
    Type("UPPER.PAS");
    Press({Key{'L', 0x26}});
    // There is no such file, so this load fails. The message expected at the end can therefore
    // only come from the second load, which the small l opens.
    Type("NONE.FNT");
    Press({Key{'l', 0x26}});
    Type("UPPER.FNT");
    RunUntilKeysRunOut();

    for (const char* name : {"LOWER.FNT", "UPPER.FNT"}) {
        std::string bytes = DiskFile(name);
        ASSERT_EQ(bytes.size(), FontFileBytes) << name;
        // Nothing was edited before the saves, so both files must hold the startup glyphs from
        // code 33 on.
        for (int code = 33; code < 256; ++code)
            ASSERT_EQ(std::memcmp(&bytes[size_t(code - 33) * 16], startFont[code].data(), 16), 0) << name;
    }
    for (const char* name : {"LOWER.PAS", "UPPER.PAS"}) {
        EXPECT_EQ(DiskFile(name).substr(0, 12), name[0] == 'L' ? "Const  Lower" : "Const  Upper");
    }
    EXPECT_EQ(screen.RowText(4, 39, 55), "\xC4\xC4\xC4 Load font \xC4\xC4\xC4");
    EXPECT_EQ(screen.RowText(7, 39, 50), "Font loaded.");
    ExpectEditorShows(65, startFont[65], 1, 1);
}

TEST_F(Editor, EscEndsWithTheCreditsAndTheStartColours)
{
    Press({Keys::Enter, Keys::Right, Keys::Space, Keys::Escape});
    // Run directly, because this session ends with an exit code and RunUntilKeysRunOut accepts
    // only a program that waits for a key.
    sim::RunOutcome outcome = sim::RunProgram(pc, GlyphEditMain);
    ASSERT_TRUE(outcome.ExitedWith(0)) << sim::Describe(outcome);
    screen = pc.TakeSnapshot();

    std::string first = "glyphedit V1.0 by the glyphedit project";
    std::string second = "Screen images by the glyphedit project";
    EXPECT_EQ(screen.RowText(1, 1, 80), first + std::string(80 - first.size(), ' '));
    EXPECT_EQ(screen.RowText(2, 1, 80), second + std::string(80 - second.size(), ' '));
    for (int row = 1; row <= 25; ++row) {
        if (row > 2) { EXPECT_EQ(screen.RowText(row, 1, 80), std::string(80, ' ')) << row; }
        for (int column = 1; column <= 80; ++column) {
            size_t length = row == 1 ? first.size() : row == 2 ? second.size()
                                                               : 0;
            // Only the cells of the two texts are bright; the blanks behind them and all the lower
            // rows have the colour of the cleared screen.
            uint8_t expected = size_t(column) <= length ? Attr(15) : Attr(3);
            ASSERT_EQ(screen.Attribute(column, row), expected) << column << "," << row;
        }
    }
    EXPECT_EQ(pc.dac.Palette(), startDac);
    EXPECT_EQ(pc.bios.CursorShape(), startCursor);
    EXPECT_EQ(AdapterGlyph(65), WithPixelsFlipped(startFont[65], {{2, 1}})) << "edits stay in the adapter";
}

// The hidden cursor comes back with the shape it had, wherever the break
// comes: at the title, in the editor, inside a dialog's line input.
TEST_F(Editor, CtrlBreakGivesBackTheCursor)
{
    struct Case {
        const char* Name;
        std::vector<Key> Keys;
    } cases[] = {
        {"title screen", {Keys::CtrlBreak}},
        {"editor", {Keys::Enter, Keys::Right, Keys::CtrlBreak}},
        {"save dialog", {Keys::Enter, Key{'s', 0x1F}, Key{'a', 0x1E}, Keys::CtrlBreak}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case ends the program, so each gets a PC of its own. The shape is read before the
        // run, as the program hides the cursor.
        sim::Pc fresh;
        const uint16_t shape = fresh.bios.CursorShape();
        for (Key key : c.Keys) fresh.keyboard.Press(key);
        sim::RunOutcome outcome = sim::RunProgram(fresh, GlyphEditMain);
        EXPECT_TRUE(outcome.ExitedWith(255)) << sim::Describe(outcome);
        EXPECT_EQ(fresh.bios.CursorShape(), shape);
    }
    // The PCs of the loop are gone by now, so the fixture's own is made the current one again.
    sim::MakeCurrent(&pc);
}

// DOS scrolls the export over the whole screen; the editor comes back at
// once, as it was, with the outcome in the dialog area.
TEST_F(Editor, ExportToTheScreenLeavesTheEditorAsItWas)
{
    // A second PC goes through the same edits without the export, and its screen is the model the
    // exported session must match.
    sim::Pc reference;
    for (Key key : {Keys::Enter, Keys::Down, Keys::Space}) reference.keyboard.Press(key);
    ASSERT_EQ(sim::RunProgram(reference, GlyphEditMain).kind, sim::RunOutcome::Kind::WaitingForKey);
    Snapshot editing = reference.TakeSnapshot();

    Press({Keys::Enter, Keys::Down, Keys::Space, Key{'p', 0x19}});
    Type("Shown");
    // The empty file name sends the text to standard output, which is the screen here since it is
    // not redirected.
    Type("");
    RunUntilKeysRunOut();

    for (int row = 1; row <= 25; ++row) {
        // In these rows columns 39 to 79 belong to the dialog and may differ, so only columns 1 to
        // 38 and column 80 are compared.
        bool dialogRow = row >= 4 && row <= 17;
        EXPECT_EQ(screen.RowText(row, 1, dialogRow ? 38 : 80), editing.RowText(row, 1, dialogRow ? 38 : 80)) << row;
        if (dialogRow) { EXPECT_EQ(screen.RowText(row, 80, 80), editing.RowText(row, 80, 80)) << row; }
        // A blank shows only its background, whatever foreground the clear gave it.
        for (int column = 1; column <= 80; ++column)
            if ((!dialogRow || column < 39 || column > 79) && editing.Character(column, row) != ' ') {
                ASSERT_EQ(screen.Attribute(column, row), editing.Attribute(column, row)) << column << "," << row;
            }
    }
    EXPECT_EQ(screen.RowText(4, 39, 69), "\xC4\xC4\xC4 Save Pascal Source Code \xC4\xC4\xC4");
    // The redrawn dialog has lost its two prompt lines, so the outcome stands in row 6, not in row
    // 8 as after an export to a file.
    EXPECT_EQ(screen.RowText(6, 39, 58), "Pascal source saved.");
    ExpectEditorShows(65, WithPixelsFlipped(startFont[65], {{1, 2}}), 1, 2);
}

// Ctrl-Break while a fade has the whole palette black: the program still ends
// with 255, but only once the colours are back, not on a black DOS screen.
TEST(EditorBreak, DuringAFadeEndsWithTheColoursBack)
{
    struct Case {
        const char* Name;
        int BreakAtWait;  // the key wait after whose key the break comes: 1 title, 2 editor
        std::vector<Key> KeysAtWait2;
    };
    const Case cases[] = {
        {"between the title and the editor screen", 1, {}},
        {"between Esc and the credits", 2, {Keys::Escape}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        sim::Pc pc;
        const auto startDac = pc.dac.Palette();
        int waits = 0;
        // The keys are supplied while the program runs, since the break has to come at a time
        // counted from a key wait. In the first case Enter leaves the title at wait 1 and the
        // break follows 0.3 s later, in the fade to the editor.
        pc.keyboard.SetSource([&](sim::Keyboard& keyboard) {
            ++waits;
            if (waits == 1) keyboard.Press(Keys::Enter);
            if (waits == 2)
                for (Key key : c.KeysAtWait2) keyboard.Press(key);
            // A fade lasts 64 frames, about 0.9 s: 0.3 s after the key is inside it.
            if (waits == c.BreakAtWait) keyboard.PressAt(pc.clock.Now() + 300 * sim::Millisecond, Keys::CtrlBreak);
        });
        sim::RunOutcome outcome = sim::RunProgram(pc, GlyphEditMain);
        // The PC is local to this pass and must not stay current once it is destroyed. The checks
        // below use the object itself, which still exists.
        sim::MakeCurrent(nullptr);
        EXPECT_TRUE(outcome.ExitedWith(255)) << sim::Describe(outcome);
        EXPECT_TRUE(pc.dac.Palette() == startDac) << "the palette is left as the fade had it";
    }
}

// One key press at a time, from a given state, on a fresh PC each.
namespace {

// One row of the key table: the state before the key, the keys to press, and the state HandleKey
// must leave. The rows are filled in by position, so the order of the fields matters.
struct KeyCase {
    const char* Name;
    int16_t X, Y, Char;
    std::vector<Key> Keys;
    int16_t ExpectX, ExpectY, ExpectChar, ExpectState;
    // Looked up at X and Y, not at ExpectX and ExpectY, so a key that only moves the cursor is
    // shown to leave the cell it came from unset.
    bool CellSet;        // the grid cell at the start position afterwards
    // With nullptr the heading row of the dialog area must be blank.
    const char* Dialog;  // the heading it opens, or nullptr
};

// Calls HandleKey once without the editor's loop, so the results show what the key handler does by
// itself.
void OneKey()
{
    ConsoleStart();
    SetBackground(Black);
    HandleKey();
}

}  // namespace

TEST(EditorKeys, EachKeyDoesWhatItsRowSays)
{
    const char* save = "\xC4\xC4\xC4 Save Font \xC4\xC4\xC4";
    const char* load = "\xC4\xC4\xC4 Load font \xC4\xC4\xC4";
    const char* pascal = "\xC4\xC4\xC4 Save Pascal Source Code \xC4\xC4\xC4";
    Key enter = Keys::Enter;
    // The rows that open a dialog add one Enter for each prompt: one for Save and Load, two for
    // the Pascal export. The answers are empty, so these rows need no disk folder.
    const KeyCase cases[] = {
        {"up", 3, 5, 65, {Keys::Up}, 3, 4, 65, KeepEditing, false, nullptr},
        {"up wraps", 3, 1, 65, {Keys::Up}, 3, 16, 65, KeepEditing, false, nullptr},
        {"down", 3, 5, 65, {Keys::Down}, 3, 6, 65, KeepEditing, false, nullptr},
        {"down wraps, never P", 3, 16, 65, {Keys::Down}, 3, 1, 65, KeepEditing, false, nullptr},
        {"right", 7, 5, 65, {Keys::Right}, 8, 5, 65, KeepEditing, false, nullptr},
        {"right wraps", 8, 5, 65, {Keys::Right}, 1, 5, 65, KeepEditing, false, nullptr},
        {"left", 2, 5, 65, {Keys::Left}, 1, 5, 65, KeepEditing, false, nullptr},
        {"left wraps", 1, 5, 65, {Keys::Left}, 8, 5, 65, KeepEditing, false, nullptr},
        {"shift-tab", 3, 5, 100, {Keys::ShiftTab}, 3, 5, 99, CharacterSelected, false, nullptr},
        {"shift-tab wraps", 3, 5, 33, {Keys::ShiftTab}, 3, 5, 255, CharacterSelected, false, nullptr},
        {"tab", 3, 5, 100, {Keys::Tab}, 3, 5, 101, CharacterSelected, false, nullptr},
        {"tab wraps", 3, 5, 255, {Keys::Tab}, 3, 5, 33, CharacterSelected, false, nullptr},
        {"home", 3, 5, 65, {Keys::Home}, 1, 1, 65, KeepEditing, false, nullptr},
        {"space", 3, 5, 65, {Keys::Space}, 3, 5, 65, KeepEditing, true, nullptr},
        {"esc", 3, 5, 65, {Keys::Escape}, 3, 5, 65, LeaveProgram, false, nullptr},
        {"S", 3, 5, 65, {Key{'S', 0x1F}, enter}, 3, 5, 65, KeepEditing, false, save},
        {"s", 3, 5, 65, {Key{'s', 0x1F}, enter}, 3, 5, 65, KeepEditing, false, save},
        {"P", 3, 5, 65, {Key{'P', 0x19}, enter, enter}, 3, 5, 65, KeepEditing, false, pascal},
        {"p", 3, 5, 65, {Key{'p', 0x19}, enter, enter}, 3, 5, 65, KeepEditing, false, pascal},
        {"L", 3, 5, 65, {Key{'L', 0x26}, enter}, 1, 1, 65, KeepEditing, false, load},
        {"l", 3, 5, 65, {Key{'l', 0x26}, enter}, 1, 1, 65, KeepEditing, false, load},
        {"other letter", 3, 5, 65, {Key{'x', 0x2D}}, 3, 5, 65, KeepEditing, false, nullptr},
        {"Alt-S: scan code of S", 3, 5, 65, {Key{0, 0x1F}}, 3, 5, 65, KeepEditing, false, nullptr},
        {"F1", 3, 5, 65, {Keys::F1}, 3, 5, 65, KeepEditing, false, nullptr},
        {"keypad 8 with NumLock", 3, 5, 65, {Key{'8', 0x48}}, 3, 5, 65, KeepEditing, false, nullptr},
        {"keypad 2 with NumLock", 3, 5, 65, {Key{'2', 0x50}}, 3, 5, 65, KeepEditing, false, nullptr},
        {"keypad 7 with NumLock", 3, 5, 65, {Key{'7', 0x47}}, 3, 5, 65, KeepEditing, false, nullptr},
        {"; is not Esc", 3, 5, 65, {Key{';', 0x27}}, 3, 5, 65, KeepEditing, false, nullptr},
        {") is not Tab", 3, 5, 65, {Key{')', 0x0B}}, 3, 5, 65, KeepEditing, false, nullptr},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        sim::Pc pc;
        // The P rows give an empty file name, which sends the export to standard output.
        // Redirected, it does not scroll the heading off the screen.
        pc.dos.RedirectStandardOutput();
        sim::ClearProgramState();
        sim::MakeCurrent(&pc);
        // The start state is set after ClearProgramState, so that clearing cannot undo it.
        CursorX = c.X;
        CursorY = c.Y;
        CurrentChar = c.Char;
        for (Key key : c.Keys) pc.keyboard.Press(key);
        sim::RunOutcome outcome = sim::RunCode(OneKey);
        sim::MakeCurrent(nullptr);
        ASSERT_EQ(outcome.kind, sim::RunOutcome::Kind::Returned) << sim::Describe(outcome);
        // Both counts must be zero: a dialog that asked fewer questions than its row answers would
        // leave an Enter behind.
        EXPECT_EQ(pc.keyboard.Queued() + pc.keyboard.Buffered(), 0u) << "keys left over";
        EXPECT_EQ(CursorX, c.ExpectX);
        EXPECT_EQ(CursorY, c.ExpectY);
        EXPECT_EQ(CurrentChar, c.ExpectChar);
        EXPECT_EQ(LoopState, c.ExpectState);
        EXPECT_EQ(GridCell(c.X, c.Y), c.CellSet ? 1 : 0);
        std::string expected = c.Dialog ? c.Dialog : "";
        expected.resize(41, ' ');
        EXPECT_EQ(pc.TakeSnapshot().RowText(4, 39, 79), expected);
    }
}

// The editor's own drawing, cell by cell, over a screen full of marks that
// shows every cell it must not touch.
namespace {

// Together with MarkAttr it fills the screen before a drawing test. A blank the program draws
// differs from it, so even a stray blank is noticed.
constexpr uint8_t Mark = 'x';
constexpr uint8_t MarkAttr = 0x4E;

// Fixture for single drawing routines. A test starts from Marks, puts the expected texts over it,
// and ExpectScreen compares all 80 by 25 cells, so a cell written by mistake fails just as a
// missing one does.
class Drawing : public sim::PcTest {
protected:
    Drawing()
    {
        for (int cell = 0; cell < 2000; ++cell) {
            // Characters lie in plane 0 and attributes in plane 1, each at every second offset:
            // cell 80, the first of row 2, is at offset 160.
            pc.video.PlaneAt(0)[cell * 2] = Mark;
            pc.video.PlaneAt(1)[cell * 2] = MarkAttr;
        }
    }

    struct Cell {
        uint8_t Character, Attribute;
        bool operator==(const Cell&) const = default;
    };
    using Screen = std::array<std::array<Cell, 81>, 26>;  // [row][column], from 1

    Screen Marks()
    {
        Screen screen;
        // Row 0 and column 0 are filled too but never compared; they let the indices match the
        // screen's, which count from 1.
        for (auto& row : screen) row.fill(Cell{Mark, MarkAttr});
        return screen;
    }

    // Writes over what the model already holds, so later calls win. It does not wrap: the text
    // must end by column 80.
    void Put(Screen& screen, int column, int row, const std::string& text, uint8_t attribute)
    {
        for (char c : text) screen[row][column++] = Cell{uint8_t(c), attribute};
    }

    void ExpectScreen(const Screen& expected)
    {
        Snapshot shot = pc.TakeSnapshot();
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column)
                ASSERT_EQ((Cell{shot.Character(column, row), shot.Attribute(column, row)}),
                          expected[row][column])
                    << "column " << column << ", row " << row;
    }
};

void MenuPanel()
{
    ConsoleStart();
    SetBackground(Black);
    DrawMenuPanel();
    // The panel leaves the whole screen as the window.
    WriteChar('!');
}

}  // namespace

TEST_F(Drawing, MenuPanelPiecesAndColours)
{
    ASSERT_EQ(Run(MenuPanel).kind, sim::RunOutcome::Kind::Returned);
    Screen expected = Marks();
    // The panel's background covers columns 11 to 36. It goes into the model first because the
    // labels are put over it.
    for (int row = 5; row <= 13; ++row) Put(expected, 11, row, std::string(26, ' '), Attr(7));
    const uint8_t label = Attr(13), bullet = Attr(5);
    // The blanks behind "Load font" belong to the label and take its colour. "Save font" has none,
    // so its row keeps the panel's Attr(7) from column 24 on.
    const char* labels[] = {" Save font", " Load font            ", " Save Pascal Source Cd"};
    const char* hot = "SLP";
    for (int i = 0; i < 3; ++i) {
        Put(expected, 11, 5 + i, std::string(1, hot[i]), label);
        Put(expected, 12, 5 + i, " \xFE", bullet);
        Put(expected, 14, 5 + i, labels[i], label);
    }
    Put(expected, 11, 11, "(Sh)Tab \xF9 Select Char", label);
    Put(expected, 11, 12, "   Home \xF9 Restore bitmap", label);
    Put(expected, 11, 13, "    ESC \xF9 Exit", label);
    // The character written after the panel lands in the top left corner of the screen and still
    // has the colour of the last label.
    Put(expected, 1, 1, "!", Attr(13));
    ExpectScreen(expected);
    // The three key names are padded to eight columns from column 11, so the dots line up in
    // column 19.
    for (int row = 11; row <= 13; ++row) EXPECT_EQ(pc.TakeSnapshot().Character(19, row), 0xF9);
}

namespace {

// Draws the longest line first and a shorter one over it, to show what the second leaves of the
// first.
void CharLinesOf100Then99()
{
    ConsoleStart();
    SetBackground(Black);
    Glyph zeros{};
    DrawCharLine(Glyph{{255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
                 100);
    DrawCharLine(zeros, 99);
}

void CharLineOfAllOnes()
{
    ConsoleStart();
    SetBackground(Black);
    Glyph ones;
    std::memset(ones.Lines, 255, sizeof ones.Lines);
    DrawCharLine(ones, 255);
}

}  // namespace

TEST_F(Drawing, CharLineOfAShorterCodeAndListLeavesOnlyBlanks)
{
    ASSERT_EQ(Run(CharLinesOf100Then99).kind, sim::RunOutcome::Kind::Returned);
    Screen expected = Marks();
    Put(expected, 1, 21, "Character ", Attr(10));
    Put(expected, 11, 21, "99", Attr(14));
    Put(expected, 13, 21, " byte values: ", Attr(10));
    // The line for 100 is 27 characters long and the one for 99 only 26. Column 27 thus keeps the
    // earlier blank, and the marks begin at column 28.
    Put(expected, 27, 21, " ", Attr(10));  // the last blank of the longer line before
    std::string list = "(0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0)";
    ASSERT_EQ(list.size(), 33u);
    // Unlike row 21, the row of the list is blanked to its end: 33 characters and 47 blanks make
    // 80.
    Put(expected, 1, 22, list + std::string(47, ' '), Attr(2));
    ExpectScreen(expected);
}

TEST_F(Drawing, CharLineOfTheLongestList)
{
    ASSERT_EQ(Run(CharLineOfAllOnes).kind, sim::RunOutcome::Kind::Returned);
    Screen expected = Marks();
    Put(expected, 1, 21, "Character ", Attr(10));
    Put(expected, 11, 21, "255", Attr(14));
    Put(expected, 14, 21, " byte values: ", Attr(10));
    std::string list = "(";
    for (int i = 0; i < 16; ++i) list += i < 15 ? "255," : "255)";
    // Sixteen numbers of three digits, fifteen commas and two brackets make 65, so even the
    // longest list fits in one row with 15 blanks after it.
    ASSERT_EQ(list.size(), 65u);
    Put(expected, 1, 22, list + std::string(15, ' '), Attr(2));
    ExpectScreen(expected);
}
