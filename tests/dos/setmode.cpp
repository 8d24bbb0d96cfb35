// SETMODE: INT 10h function 00h to mode 3, which loads the BIOS font.
// SETMODE ROMFONT: the ROM's 8x16 font loaded into block 0 instead (INT 10h
// AX=1104h), in the mode that is set.
#include "platform/bios_services.h"
#include "platform/dos_services.h"
#include "platform/platform.h"

extern "C" void SetModeMain()
{
    Registers r{};
    if (PeekByte(ProgramSegment(), CommandTail) == 0) {
        r.AX = VideoSetMode | VideoModeColourText80;
    } else {
        r.AX = VideoLoadRomFont8x16;
        r.BX = 0;
    }
    CallInterrupt(VideoInterrupt, r);
}
