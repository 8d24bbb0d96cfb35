// The DOS calls that both backends make alike, through their CallInterrupt:
// the interrupt vectors (functions 35h and 25h) and the freeing of a memory
// block (49h).
#include "platform/platform.h"

#include "platform/dos_services.h"

FarAddress GetInterruptVector(uint8_t number)
{
    Registers r{};
    r.AX = DosGetVector | number;
    CallInterrupt(DosInterrupt, r);
    return FarAddress{r.ES, r.BX};
}

void SetInterruptVector(uint8_t number, FarAddress handler)
{
    Registers r{};
    r.AX = DosSetVector | number;
    r.DS = handler.Segment;
    r.DX = handler.Offset;
    CallInterrupt(DosInterrupt, r);
}

bool FreeMemoryBlock(uint16_t segment)
{
    Registers r{};
    r.AX = DosFreeMemory;
    r.ES = segment;
    CallInterrupt(DosInterrupt, r);
    return !(r.Flags & CarryFlag);
}
