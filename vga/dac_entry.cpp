// One DAC entry at a time. No retrace wait and no interrupt masking: one entry
// is four port accesses, and the values go through as given.
#include "vga/dac_entry.h"

#include "platform/platform.h"
#include "platform/vga_registers.h"

void GetDacEntry(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    OutPort8(DacReadIndexPort, index);
    red = InPort8(DacDataPort);
    green = InPort8(DacDataPort);
    blue = InPort8(DacDataPort);
}

void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    OutPort8(DacWriteIndexPort, index);
    OutPort8(DacDataPort, red);
    OutPort8(DacDataPort, green);
    OutPort8(DacDataPort, blue);
}
