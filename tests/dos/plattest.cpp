#include "platform.h"

static const char Message[] = "PLATTEST\r\n$";

extern "C" void PlatformTestMain()
{
    Registers r{};
    FarAddress text = AddressOf(Message);
    r.AX = 0x0900;
    r.DS = text.Segment;
    r.DX = text.Offset;
    CallInterrupt(0x21, r);
    ExitProgram(3);
}
