// The attribute controller's palette registers come from the BIOS, which
// knows how to read them without disturbing the display.
#include "vga/palette_registers.h"

#include "platform/bios_services.h"
#include "platform/platform.h"

void ReadPaletteRegisters(uint8_t* registers)
{
    Registers call = {};
    FarAddress buffer = AddressOf(registers);
    call.AX = VideoReadPaletteRegisters;
    call.ES = buffer.Segment;
    call.DX = buffer.Offset;
    CallInterrupt(VideoInterrupt, call);
}
