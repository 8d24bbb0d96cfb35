// The text console. Output goes straight into the colour text page; the BIOS
// is asked only for the video mode, the cursor, the keyboard and waits.
#include "console/console.h"

#include "platform/bios_services.h"
#include "platform/dos_services.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/vga_registers.h"

namespace {

constexpr uint8_t Blank = ' ';

constexpr uint8_t BreakExitCode = 255;

}  // namespace

// Window and the cell of the next character in screen cells from 0; the cell
// is always inside the window, and the hardware cursor is put there.
PROGRAM_STATE static uint8_t WindowLeft;
PROGRAM_STATE static uint8_t WindowTop;
PROGRAM_STATE static uint8_t WindowRight;
PROGRAM_STATE static uint8_t WindowBottom;
PROGRAM_STATE static uint8_t WriteX;
PROGRAM_STATE static uint8_t WriteY;
PROGRAM_STATE static uint8_t Attribute;

PROGRAM_STATE static bool BreakHeld;
PROGRAM_STATE static void (*BreakCleanup)();
PROGRAM_STATE static bool ScanCodePending;
PROGRAM_STATE static uint8_t PendingScanCode;

// The line that the last ReadLine returned, for Ctrl-D and Ctrl-F at the next prompt.
PROGRAM_STATE static char PreviousLine[LineCapacity];
PROGRAM_STATE static uint16_t PreviousLength;

static uint16_t CellOffset(uint8_t x, uint8_t y)
{
    return (y * ScreenColumns + x) * 2;
}

static uint16_t BlankCell()
{
    return Blank | Attribute << 8;
}

// A BIOS call (or DOS's multiplex interrupt) with AX, CX and DX as given and
// the other registers zero.
static Registers CallBios(uint8_t number, uint16_t ax, uint16_t cx = 0, uint16_t dx = 0)
{
    Registers r{};
    r.AX = ax;
    r.CX = cx;
    r.DX = dx;
    CallInterrupt(number, r);
    return r;
}

static void PlaceHardwareCursor()
{
    CallBios(VideoInterrupt, VideoSetCursorPosition, 0, WriteY << 8 | WriteX);
}

static void BlankRow(uint8_t y)
{
    FillWords(TextSegment, CellOffset(WindowLeft, y), BlankCell(), WindowRight - WindowLeft + 1);
}

static void NextRow()
{
    if (WriteY < WindowBottom) {
        ++WriteY;
        return;
    }
    for (uint8_t y = WindowTop; y < WindowBottom; ++y)
        MoveWords(TextSegment, CellOffset(WindowLeft, y), CellOffset(WindowLeft, y + 1),
                  WindowRight - WindowLeft + 1);
    BlankRow(WindowBottom);
}

// One character at the cursor, without moving the hardware cursor.
static void Put(uint8_t character)
{
    if (character == '\r') {
        WriteX = WindowLeft;
    } else if (character == '\n') {
        NextRow();
    } else {
        PokeWord(TextSegment, CellOffset(WriteX, WriteY), character | Attribute << 8);
        if (WriteX < WindowRight) {
            ++WriteX;
        } else {
            WriteX = WindowLeft;
            NextRow();
        }
    }
}

// CR LF: the first column of the next row, scrolling at the bottom.
static void PutLineEnd()
{
    WriteX = WindowLeft;
    NextRow();
}

// Steps back over the last character written and blanks it; a character that
// has scrolled out of the window stays where it is.
static void EraseBack()
{
    if (WriteX > WindowLeft) {
        --WriteX;
    } else if (WriteY > WindowTop) {
        --WriteY;
        WriteX = WindowRight;
    } else {
        return;
    }
    PokeWord(TextSegment, CellOffset(WriteX, WriteY), BlankCell());
}

static bool BiosKeyWaiting()
{
    return !(CallBios(KeyboardInterrupt, KeyboardPeek).Flags & ZeroFlag);
}

// Ctrl-Break has been pressed: the keys typed before it are dropped, so that
// they do not reach the DOS prompt after the program. The break is used up
// whole: a DOS that finds the BIOS's note of it still set at the next call
// (FreeDOS does) would act on it a second time, echo its own ^C and end the
// program with its own exit code instead of 255; the break's 0000h key goes
// with the other keys.
static void CheckBreak()
{
    if (BreakHeld || !BreakRequested())
        return;
    ClearBreakRequest();
    PokeByte(BiosDataSegment, BdaBreakFlag, PeekByte(BiosDataSegment, BdaBreakFlag) & ~BreakPressedBit);
    ScanCodePending = false;
    while (BiosKeyWaiting())
        CallBios(KeyboardInterrupt, KeyboardRead);
    if (BreakCleanup)
        BreakCleanup();
    Put('^');
    Put('C');
    PutLineEnd();
    PlaceHardwareCursor();
    EndProgram(BreakExitCode);
}

void ConsoleStart()
{
    uint8_t mode = CallBios(VideoInterrupt, VideoGetMode).AX & VideoModeMask;
    if (mode > VideoModeColourText80 && mode != VideoModeMonochromeText80)
        CallBios(VideoInterrupt, VideoSetMode | VideoModeColourText80);

    uint16_t position = CallBios(VideoInterrupt, VideoReadCursor).DX;
    WriteX = position & 0xFF;
    WriteY = position >> 8;
    if (WriteX >= ScreenColumns)
        WriteX = ScreenColumns - 1;
    if (WriteY >= ScreenRows)
        WriteY = ScreenRows - 1;
    Attribute = PeekByte(TextSegment, CellOffset(WriteX, WriteY) + 1) & ~AttributeBlinkBit;

    WindowLeft = 0;
    WindowTop = 0;
    WindowRight = ScreenColumns - 1;
    WindowBottom = ScreenRows - 1;
    StartBreakWatch();
}

void SetWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    if (x1 < 1 || y1 < 1 || x2 > ScreenColumns || y2 > ScreenRows || x1 > x2 || y1 > y2)
        return;
    WindowLeft = WriteX = x1 - 1;
    WindowTop = WriteY = y1 - 1;
    WindowRight = x2 - 1;
    WindowBottom = y2 - 1;
    PlaceHardwareCursor();
}

void ClearWindow()
{
    for (uint8_t y = WindowTop; y <= WindowBottom; ++y)
        BlankRow(y);
    WriteX = WindowLeft;
    WriteY = WindowTop;
    PlaceHardwareCursor();
}

void MoveCursor(int16_t column, int16_t row)
{
    if (column < 1 || row < 1 || column > WindowRight - WindowLeft + 1 || row > WindowBottom - WindowTop + 1)
        return;
    WriteX = WindowLeft + column - 1;
    WriteY = WindowTop + row - 1;
    PlaceHardwareCursor();
}

int16_t CursorColumn()
{
    return WriteX - WindowLeft + 1;
}

int16_t CursorRow()
{
    return WriteY - WindowTop + 1;
}

void SetForeground(uint8_t colour)
{
    Attribute = (Attribute & AttributeBackgroundBits) | (colour & AttributeForegroundBits);
}

void SetBackground(uint8_t colour)
{
    Attribute = (Attribute & (AttributeBlinkBit | AttributeForegroundBits)) | (colour << 4 & AttributeBackgroundBits);
}

uint8_t TextAttribute()
{
    return Attribute;
}

void WriteChar(uint8_t character)
{
    CheckBreak();
    Put(character);
    PlaceHardwareCursor();
}

void WriteString(const char* text)
{
    CheckBreak();
    while (*text)
        Put(*text++);
    PlaceHardwareCursor();
}

void WriteInteger(int32_t value)
{
    CheckBreak();
    uint32_t magnitude = value;
    if (value < 0) {
        Put('-');
        magnitude = 0 - magnitude;
    }
    char digits[10];
    uint8_t count = 0;
    do {
        digits[count++] = '0' + magnitude % 10;
        magnitude /= 10;
    } while (magnitude);
    while (count)
        Put(digits[--count]);
    PlaceHardwareCursor();
}

void WriteLineEnd()
{
    CheckBreak();
    PutLineEnd();
    PlaceHardwareCursor();
}

bool KeyAvailable()
{
    // A pending break counts as a key, so that a loop polling for keys reaches
    // the key read that ends the program.
    return ScanCodePending || BreakRequested() || BiosKeyWaiting();
}

// A poll that found no key hands the rest of its time on: a multitasker
// that takes it says so in AL; otherwise the processor halts until the next
// interrupt, the timer's tick or the key itself, which then comes at once.
// A key (or a break) that came since the poll would wait behind the HLT for
// the next tick: the BIOS's buffer is looked at again with interrupts off,
// and the HLT follows the STI that enables them before any can run.
static void GiveTimeAway()
{
    if (uint8_t(CallBios(MultiplexInterrupt, MultiplexReleaseTimeSlice).AX) == 0)
        return;
    DisableInterrupts();
    if (PeekWord(BiosDataSegment, BdaKeyboardHead) == PeekWord(BiosDataSegment, BdaKeyboardTail) && !BreakRequested())
        WaitForInterrupt();
    else
        EnableInterrupts();
}

void WaitForKey()
{
    while (!KeyAvailable())
        GiveTimeAway();
}

uint8_t ReadKey()
{
    CheckBreak();
    if (ScanCodePending) {
        ScanCodePending = false;
        return PendingScanCode;
    }
    uint16_t key = CallBios(KeyboardInterrupt, KeyboardRead).AX;
    CheckBreak();  // Ctrl-Break while the BIOS waited
    uint8_t character = key & 0xFF;
    if (character == 0) {
        ScanCodePending = true;
        PendingScanCode = key >> 8;
    }
    return character;
}

uint16_t ReadLine(char* text)
{
    uint16_t length = 0;
    for (;;) {
        // Polled, not left to the BIOS wait: a break raised without a key in
        // the buffer must end the input at once.
        WaitForKey();
        uint8_t key = ReadKey();
        if (key == CharEnter)
            break;
        switch (key) {
        case 0:
            ReadKey();  // the scan code of an extended key, unused here
            break;
        case CharBackspace:
        case CharCtrlS:
            if (length > 0) {
                --length;
                EraseBack();
            }
            break;
        case CharEscape:
        case CharCtrlA:
            while (length > 0) {
                --length;
                EraseBack();
            }
            break;
        case CharCtrlD:
        case CharCtrlF:
            while (length < PreviousLength) {
                text[length] = PreviousLine[length];
                Put(text[length++]);
                if (key == CharCtrlD)
                    break;
            }
            break;
        default:
            if (key >= CharSpace && length < LineCapacity) {
                text[length++] = key;
                Put(key);
            }
        }
        PlaceHardwareCursor();
    }
    PutLineEnd();
    PlaceHardwareCursor();
    text[length] = 0;
    for (uint16_t i = 0; i < length; ++i)
        PreviousLine[i] = text[i];
    PreviousLength = length;
    return length;
}

void WaitMilliseconds(uint16_t milliseconds)
{
    if (milliseconds == 0)
        return;
    uint32_t microseconds = uint32_t(milliseconds) * 1000;
    CallBios(SystemInterrupt, SystemWait, microseconds >> 16, microseconds & 0xFFFF);
}

void HoldBreak()
{
    BreakHeld = true;
}

void ReleaseBreak()
{
    BreakHeld = false;
    CheckBreak();
}

void SetBreakCleanup(void (*cleanup)())
{
    BreakCleanup = cleanup;
}

void EndProgram(uint8_t exitCode)
{
    StopBreakWatch();
    ExitProgram(exitCode);
}
