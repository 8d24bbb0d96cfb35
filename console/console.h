// The text console: a text window on the 80 x 25 colour screen with a current
// attribute, written straight into text memory; line input, keys, waits and
// Ctrl-Break handling. Positions are 1-based; columns and rows of the window.
#pragma once

#include <stdint.h>

// The screen, in character cells.
constexpr uint8_t ScreenColumns = 80;
constexpr uint8_t ScreenRows = 25;

// The 16 text colours; a background is one of the first 8.
constexpr uint8_t Black = 0;
constexpr uint8_t Blue = 1;
constexpr uint8_t Green = 2;
constexpr uint8_t Cyan = 3;
constexpr uint8_t Red = 4;
constexpr uint8_t Magenta = 5;
constexpr uint8_t Brown = 6;
constexpr uint8_t LightGrey = 7;
constexpr uint8_t DarkGrey = 8;
constexpr uint8_t LightBlue = 9;
constexpr uint8_t LightGreen = 10;
constexpr uint8_t LightCyan = 11;
constexpr uint8_t LightRed = 12;
constexpr uint8_t LightMagenta = 13;
constexpr uint8_t Yellow = 14;
constexpr uint8_t White = 15;

void ConsoleStart();

// Window on the screen; a request outside the screen or in the wrong order is
// ignored. The cursor goes to the window's top-left corner.
void SetWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void ClearWindow();
void MoveCursor(int16_t column, int16_t row);  // outside the window: ignored
int16_t CursorColumn();                        // within the window
int16_t CursorRow();                           // within the window

void SetForeground(uint8_t colour);  // 0..15; background kept, blink cleared
void SetBackground(uint8_t colour);  // 0..7; foreground and blink kept
uint8_t TextAttribute();

void WriteChar(uint8_t character);
void WriteString(const char* text);  // zero-terminated
void WriteInteger(int32_t value);    // decimal, no leading blanks or zeros
void WriteLineEnd();                 // CR LF

// Line input with echo; text is 0..126 characters, zero-terminated in a buffer
// of at least LineCapacity + 1 bytes. Returns the length.
constexpr uint16_t LineCapacity = 126;
uint16_t ReadLine(char* text);

bool KeyAvailable();  // also while the scan code of an extended key is pending
// Until KeyAvailable: meanwhile the program gives its time away, to the
// multitasker that it runs under or, on a PC of its own, by halting the
// processor until the next interrupt; a key wakes it at once.
void WaitForKey();
uint8_t ReadKey();  // plain key: its code; extended key: 0, then the scan code

void WaitMilliseconds(uint16_t milliseconds);

// While held, a Ctrl-Break is only noted (for a screen that is black while it
// is drawn); letting go acts on one noted meanwhile.
void HoldBreak();
void ReleaseBreak();
// What a program has changed and must put back when a Ctrl-Break ends it
// (the cursor shape, the colours); called before "^C" is written.
void SetBreakCleanup(void (*cleanup)());

// Puts back every hooked interrupt vector and ends the program.
[[noreturn]] void EndProgram(uint8_t exitCode);
