#include "glyphedit/editor_screens.h"

#include "console/console.h"
#include "screens/expand_screen.h"
#include "screens/images.h"
#include "vga/palette.h"
#include "platform/platform.h"
#include "platform/vga_registers.h"

// Characters of code page 437 used as symbols.
constexpr uint8_t SetPixel = 254;    // filled square, also the menu bullet
constexpr uint8_t ClearPixel = 250;  // small centred dot
constexpr uint8_t Blank = ' ';

// Colours of the editor's own drawing, all on black.
constexpr uint8_t SetPixelColour = LightBlue;
constexpr uint8_t ClearPixelColour = Cyan;
constexpr uint8_t CursorForeground = White;
constexpr uint8_t CursorBackground = Blue;
constexpr uint8_t CurrentCharColour = LightGreen;
constexpr uint8_t CharLineTextColour = LightGreen;
constexpr uint8_t CodeNumberColour = Yellow;
constexpr uint8_t ByteListColour = Green;
constexpr uint8_t ClearedPanelColour = LightGrey;

// The screen is redrawn while the palette is black, so the drawing is not seen.
// A Ctrl-Break then waits for the colours: ending at once would leave DOS on a
// black screen.
static void ShowImage(const uint8_t* image, uint16_t length)
{
    FadeOut();
    HoldBreak();
    ClearWindow();
    ExpandScreen(image, FarAddress{TextSegment, 0}, length);
}

static void RevealImage()
{
    FadeIn();
    ReleaseBreak();
}

void ShowTitleScreen()
{
    ShowImage(TitleImage, TitleImageLength);
    RevealImage();
    WaitForKey();
    // Read the whole key, so an extended key's scan code is not left for the editor.
    if (ReadKey() == 0) ReadKey();
}

void ShowEditorScreen()
{
    ShowImage(EditorImage, EditorImageLength);
    DrawMenuPanel();
    RevealImage();
}

// The editing loop draws the grid and the character line before its next key.
void RedrawEditorScreen()
{
    SetFullWindow();
    ClearWindow();
    ExpandScreen(EditorImage, FarAddress{TextSegment, 0}, EditorImageLength);
    DrawMenuPanel();
    DrawCurrentChar();
}

// The panel's pieces in one string, to keep the program small: a byte 10h + c
// sets foreground c, a byte 01h ends the line. The separators \xF9 of the key
// help lines all fall in screen column 19.
constexpr uint8_t MenuLineEnd = 0x01;
constexpr char MenuText[] =
    "\x1DS\x15 \xFE\x1D Save font\x01"
    "\x1DL\x15 \xFE\x1D Load font            \x01"
    "\x1DP\x15 \xFE\x1D Save Pascal Source Cd\x01"
    "\x01\x01\x01"
    "\x1D(Sh)Tab \xF9 Select Char\x01"
    "\x1D   Home \xF9 Restore bitmap\x01"
    "\x1D    ESC \xF9 Exit\x01";

void DrawMenuPanel()
{
    SetForeground(ClearedPanelColour);
    SetWindow(11, 5, 36, 13);
    ClearWindow();
    // One row taller than the cleared part: the last line end lands on row 14
    // inside the window, so the panel never scrolls and row 14 keeps the frame.
    SetWindow(11, 5, 36, 14);
    for (const char* piece = MenuText; *piece != 0; ++piece) {
        uint8_t code = uint8_t(*piece);
        if (code == MenuLineEnd) {
            WriteLineEnd();
        } else if (code < ' ') {
            SetForeground(code & 0x0F);
        } else {
            WriteChar(code);
        }
    }
    SetFullWindow();
}

void SetDialogWindow() { SetWindow(39, 4, 79, 17); }

void SetFullWindow() { SetWindow(1, 1, ScreenColumns, ScreenRows); }

void DrawGrid()
{
    for (int16_t column = 1; column <= GridColumns; ++column) {
        for (int16_t row = 1; row <= GridRows; ++row) {
            MoveCursor(column, row);
            if (GridCell(column, row) == 1) {
                SetForeground(SetPixelColour);
                WriteChar(SetPixel);
            } else {
                SetForeground(ClearPixelColour);
                WriteChar(ClearPixel);
            }
        }
    }
}

// The hardware cursor is hidden while editing: this cell is the only mark.
void DrawCursorCell()
{
    MoveCursor(CursorX, CursorY);
    SetForeground(CursorForeground);
    SetBackground(CursorBackground);
    WriteChar(GridCell(CursorX, CursorY) == 1 ? SetPixel : Blank);
    SetBackground(Black);
    SetForeground(ClearPixelColour);
    MoveCursor(CursorX, CursorY);
}

// The adapter draws this cell from the character generator, so every glyph
// write shows here at once at its real size.
void DrawCurrentChar()
{
    MoveCursor(CurrentCharColumn, CurrentCharRow);
    SetForeground(CurrentCharColour);
    WriteChar(uint8_t(CurrentChar));
}

void DrawCharLine(Glyph glyph, int16_t code)
{
    MoveCursor(1, CharLineRow);
    SetForeground(CharLineTextColour);
    WriteString("Character ");
    SetForeground(CodeNumberColour);
    WriteInteger(code);
    SetForeground(CharLineTextColour);
    WriteString(" byte values: ");
    WriteLineEnd();
    SetForeground(ByteListColour);
    WriteChar('(');
    for (uint16_t i = 0; i < FontFileGlyphLines; ++i) {
        WriteInteger(glyph.Lines[i]);
        WriteChar(i + 1 < FontFileGlyphLines ? ',' : ')');
    }
    // Blanks through the last column wipe what a longer earlier list left.
    for (int16_t column = CursorColumn(); column <= ScreenColumns; ++column) WriteChar(Blank);
}
