// The attribute controller's palette registers come from the BIOS, which
// knows how to read them without disturbing the display.
#include "palette_registers.h"

#include "bios_services.h"
#include "platform.h"

void ReadPaletteRegisters(uint8_t* registers)
{
    Registers call = {};
    FarAddress buffer = AddressOf(registers);
    call.AX = VideoReadPaletteRegisters;
    call.ES = buffer.Segment;
    call.DX = buffer.Offset;
    CallInterrupt(VideoInterrupt, call);
}
