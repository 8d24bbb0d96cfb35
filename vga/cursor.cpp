// The cursor is switched by its off flag alone, so the start and end scan
// lines the user had come back unchanged.
#include "cursor.h"

#include "bios_services.h"
#include "platform.h"

// One block for every call: only AX and CX are set, so BH (the display page)
// stays 0 from the start, as the BIOS cursor functions leave BX alone.
PROGRAM_STATE static Registers CursorCall;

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
    CursorCall.CX |= CursorOffBit;
    SetCursorShape();
}

void ShowCursor()
{
    ReadCursorShape();
    CursorCall.CX &= ~CursorOffBit;
    SetCursorShape();
}
