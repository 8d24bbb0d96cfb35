#include "glyphedit/editor.h"

#include "vga/adapter.h"
#include "console/command_line.h"
#include "console/console.h"
#include "vga/cursor.h"
#include "glyphedit/editor_screens.h"
#include "glyphedit/file_dialogs.h"
#include "fontfile/font_file.h"
#include "glyphedit/font_tables.h"
#include "vga/glyph_access.h"
#include "platform/keys.h"
#include "vga/palette.h"
#include "glyphedit/pascal_export.h"
#include "platform/platform.h"
#include "console/print.h"

PROGRAM_STATE int16_t LoopState;

static void UnpackCurrentGlyph() { UnpackGlyph(GlyphOf(FontTable, CurrentChar)); }

static void HandleExtendedKey(uint8_t scanCode)
{
    if (scanCode == ScanUp) {
        if (--CursorY < 1) CursorY = GridRows;
    } else if (scanCode == ScanDown) {
        if (++CursorY > GridRows) CursorY = 1;
    } else if (scanCode == ScanRight) {
        if (++CursorX > GridColumns) CursorX = 1;
    } else if (scanCode == ScanLeft) {
        if (--CursorX < 1) CursorX = GridColumns;
    } else if (scanCode == ScanTab) {  // Shift-Tab: Tab's scan code, no character
        if (--CurrentChar < FontFileFirstCode) CurrentChar = FontFileLastCode;
        LoopState = CharacterSelected;
    } else if (scanCode == ScanHome) {
        GlyphOf(FontTable, CurrentChar) = GlyphOf(StartupFont, CurrentChar);
        UnpackCurrentGlyph();
    }
}

static void HandlePlainKey(uint8_t key)
{
    if (key >= 'a' && key <= 'z') key = uint8_t(key - 'a' + 'A');
    if (key == CharSpace) {
        uint8_t& cell = GridCell(CursorX, CursorY);
        cell = cell == 0 ? 1 : 0;
    } else if (key == 'S') {
        SaveFontDialog(FontTable);
    } else if (key == 'P') {
        ExportPascalSource();
    } else if (key == 'L') {
        LoadFontDialog(FontTable);
        // Whatever the load did, the adapter and the grid follow the table.
        WriteAllGlyphs();
        UnpackCurrentGlyph();
    } else if (key == CharTab) {
        if (++CurrentChar > FontFileLastCode) CurrentChar = FontFileFirstCode;
        LoopState = CharacterSelected;
    } else if (key == CharEscape) {
        LoopState = LeaveProgram;
    }
}

void HandleKey()
{
    DrawCursorCell();
    WaitForKey();
    uint8_t key = ReadKey();
    // An extended key's scan code never counts as a plain key: Down (0, 80) is not P.
    if (key == 0) {
        HandleExtendedKey(ReadKey());
    } else {
        HandlePlainKey(key);
    }
}

static void EditCharacters()
{
    do {
        LoopState = KeepEditing;
        UnpackCurrentGlyph();
        DrawCurrentChar();
        do {
            DrawGrid();
            DrawCharLine(GlyphOf(FontTable, CurrentChar), CurrentChar);
            HandleKey();
            // After Tab or Shift-Tab the grid still holds the old glyph, which
            // must not be packed into the newly selected character.
            if (LoopState != CharacterSelected) {
                PackGlyph();
                WriteGlyph(uint8_t(CurrentChar), GlyphOf(FontTable, CurrentChar).Lines);
            }
        } while (LoopState == KeepEditing);
    } while (LoopState != LeaveProgram);
}

static void ShowCredits()
{
    ShowCursor();
    FadeOut();
    HoldBreak();  // until the colours are back, as for every screen
    ClearWindow();
    SetForeground(White);
    WriteString("glyphedit V1.0 by the glyphedit project");
    WriteLineEnd();
    WriteString("Screen images by the glyphedit project");
    WriteLineEnd();
    FadeIn();
    ReleaseBreak();
}

static const char* const Usage[] = {
    "GLYPHEDT edits the VGA text-mode character set, live in the adapter.",
    "  GLYPHEDT [FILE.FNT]   start from this font file (3568 bytes), or from the",
    "                        font the adapter holds",
    "Keys: arrows move, Space sets a pixel, Tab/Shift-Tab next/previous character,",
    "Home undoes the glyph, S saves, L loads, P exports Pascal, Esc leaves.",
    nullptr,
};

static void PrintLines(const char* const* lines)
{
    for (; *lines != nullptr; ++lines) {
        Print(*lines);
        PrintLineEnd();
    }
}

// A font file named on the command line is checked before the screen is
// touched and goes into the adapter once the console has its text mode, so
// that the editor finds it there as the font it started with. A word that
// is a switch is never taken for a file: /X is an unknown switch.
static bool ReadCommandLineFont()
{
    char word[WordCapacity + 1], name[WordCapacity + 1];
    bool named = false, usage = false;
    uint16_t at = 0;
    while (NextWord(at, word)) {
        if (IsSwitch(word)) {
            if (word[1] != '?' || word[2] != 0) RefuseUnknownSwitch(word, "GLYPHEDT ");
            usage = true;
        } else if (named) {
            Print("GLYPHEDT takes one font file name at most.");
            PrintLineEnd();
            ExitProgram(1);
        } else {
            for (uint16_t i = 0; (name[i] = word[i]) != 0; ++i) {
            }
            named = true;
        }
    }
    if (usage) {
        PrintLines(Usage);
        ExitProgram(0);
    }
    if (!named) return false;
    if (!ReadFontFile(name, reinterpret_cast<uint8_t*>(&FontTable))) ExitProgram(1);
    return true;
}

// Without a VGA the glyphs read as nothing and the palette wait never ends:
// one line, before anything on the screen or in the adapter changes.
static void RequireVga()
{
    if (ColourVgaPresent()) return;
    Print("GLYPHEDT needs a VGA with a colour display.");
    PrintLineEnd();
    ExitProgram(1);
}

extern "C" void GlyphEditMain()
{
    bool fontFromFile = ReadCommandLineFont();
    RequireVga();
    ConsoleStart();
    if (fontFromFile) WriteFontGlyphs(reinterpret_cast<const uint8_t*>(&FontTable));
    InitPalette();
    HideCursor();
    SetBreakCleanup(ShowCursor);  // DOS must not go on without a cursor
    SetBackground(Black);
    ShowTitleScreen();
    ShowEditorScreen();
    SetFullWindow();
    ReadAllGlyphs();
    CurrentChar = 'A';
    EditCharacters();
    ShowCredits();
    EndProgram(0);
}
