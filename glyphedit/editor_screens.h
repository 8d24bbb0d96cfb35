// Everything the editor draws itself: the title and editor screens, the menu
// panel, the enlarged grid with its cursor cell, the current character at its
// real size and the character line; and the two text windows of the dialogs.
#pragma once

#include <stdint.h>

#include "glyphedit/font_tables.h"

void ShowTitleScreen();
void ShowEditorScreen();
void RedrawEditorScreen();  // at once, no fade, after DOS output scrolled it away
void DrawMenuPanel();
void SetDialogWindow();  // columns 39..79, rows 4..17: inside the right-hand panel
void SetFullWindow();    // columns 1..80, rows 1..25
void DrawGrid();
void DrawCursorCell();
void DrawCurrentChar();
void DrawCharLine(Glyph glyph, int16_t code);

// Where the editor image leaves room for the program's own output.
constexpr int16_t CurrentCharColumn = 4;
constexpr int16_t CurrentCharRow = 18;
constexpr int16_t CharLineRow = 21;
