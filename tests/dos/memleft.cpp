// MEMLEFT N: stays resident in all of its memory block but the last N
// paragraphs (decimal), so that the next program that DOS starts gets a
// block of about N paragraphs, less the copy of the environment that DOS
// puts in front of it.
#include "platform/dos_services.h"
#include "platform/platform.h"

extern "C" void MemLeftMain()
{
    uint16_t prefix = AddressOf(nullptr).Segment;
    uint16_t length = PeekByte(prefix, CommandTail);
    uint16_t leave = 0;
    for (uint16_t i = 0; i < length; ++i) {
        uint8_t c = PeekByte(prefix, CommandTail + 1 + i);
        if (c >= '0' && c <= '9')
            leave = uint16_t(leave * 10 + (c - '0'));
    }
    // One paragraph more for the control block in front of the freed part.
    Registers r{};
    r.AX = DosStayResident;
    r.DX = uint16_t(PeekWord(prefix, PrefixMemoryEnd) - prefix - leave - 1);
    CallInterrupt(DosInterrupt, r);
}
