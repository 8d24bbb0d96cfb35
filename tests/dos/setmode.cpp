// SETMODE: INT 10h function 00h to mode 3, which loads the BIOS font.
#include "platform.h"

extern "C" void SetModeMain()
{
    Registers r{};
    r.AX = 0x0003;
    CallInterrupt(0x10, r);
}
