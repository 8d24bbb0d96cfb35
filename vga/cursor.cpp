// The cursor is switched by its off flag alone, through the BIOS, so that the
// BIOS knows it is off and the start and end scan lines the user had come
// back unchanged. The BIOS keeps the shape in the form that it was given,
// often that of the 8-line cell of the CGA (a mode set leaves 0607h, although
// it puts lines 0Dh and 0Eh into the CRT controller), and function 01h makes
// scan lines of that form by a rule of its own, its cursor emulation: the
// SeaBIOS VGA BIOS makes 0Eh/0Fh of 0607h. So the lines that the controller
// showed before the hide go back into it after the show.
#include "vga/cursor.h"

#include "platform/bios_services.h"
#include "platform/platform.h"
#include "platform/vga_indexed.h"
#include "platform/vga_registers.h"

// One block for every call: only AX and CX are set, so BH (the display page)
// stays 0 from the start, as the BIOS cursor functions leave BX alone.
PROGRAM_STATE static Registers CursorCall;
// The controller's cursor start and end registers before the hide of a
// visible cursor.
PROGRAM_STATE static bool LinesKept;
PROGRAM_STATE static uint8_t KeptStart;
PROGRAM_STATE static uint8_t KeptEnd;

// The BIOS returns the shape it last set, off flag included.
static void ReadCursorShape()
{
    CursorCall.AX = VideoReadCursor;
    CallInterrupt(VideoInterrupt, CursorCall);
}

static void SetCursorShape()
{
    CursorCall.AX = VideoSetCursorShape;
    CallInterrupt(VideoInterrupt, CursorCall);
}

void HideCursor()
{
    ReadCursorShape();
    // A cursor that the BIOS has switched off already shows no lines of the
    // user's: only the BIOS knows them.
    if (!(CursorCall.CX & CursorOffBit)) {
        KeptStart = ReadIndexed(CrtcIndexPort, CrtcCursorStart);
        KeptEnd = ReadIndexed(CrtcIndexPort, CrtcCursorEnd);
        LinesKept = true;
    }
    CursorCall.CX |= CursorOffBit;
    SetCursorShape();
}

void ShowCursor()
{
    ReadCursorShape();
    CursorCall.CX &= ~CursorOffBit;
    SetCursorShape();
    if (LinesKept) {
        WriteIndexed(CrtcIndexPort, CrtcCursorStart, KeptStart);
        WriteIndexed(CrtcIndexPort, CrtcCursorEnd, KeptEnd);
    }
}
