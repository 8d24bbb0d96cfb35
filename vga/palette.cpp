// Whole-palette transfer between memory and the DAC, and the fades.
#include "vga/palette.h"

#include "platform/platform.h"
#include "platform/vga_registers.h"

PROGRAM_STATE uint8_t SavedPalette[PaletteSize];
PROGRAM_STATE void (*WritePalette)(const uint8_t* palette);

static constexpr uint8_t FadeOutSteps = 64;
static constexpr uint8_t FadeInSteps = 63;

void ReadPalette(uint8_t* palette)
{
    OutPort8(DacReadIndexPort, 0);  // the DAC advances through all 256 entries itself
    for (uint16_t i = 0; i < PaletteSize; ++i) palette[i] = InPort8(DacDataPort);
}

// Changing the DAC while the beam draws shows as snow; the transfer starts
// when a retrace begins, so a whole step lands between two frames.
static void WaitForRetraceStart()
{
    while (InPort8(InputStatus1Port) & VerticalRetraceBit) {
    }
    while (!(InPort8(InputStatus1Port) & VerticalRetraceBit)) {
    }
}

// The DAC index is shared with interrupt handlers; none may run between the
// index write and the last data byte.
void WritePaletteString(const uint8_t* palette)
{
    WaitForRetraceStart();
    DisableInterrupts();
    OutPort8(DacWriteIndexPort, 0);
    OutPortString8(DacDataPort, palette, PaletteSize);
    EnableInterrupts();
}

// For the 8086 and 8088, which have no string output.
void WritePaletteLoop(const uint8_t* palette)
{
    WaitForRetraceStart();
    DisableInterrupts();
    OutPort8(DacWriteIndexPort, 0);
    for (uint16_t i = 0; i < PaletteSize; ++i) OutPort8(DacDataPort, palette[i]);
    EnableInterrupts();
}

// The 80286 and later push SP as it was before the push; the 8086, 8088 and
// 80186 push the decremented value. The 80186 thus gets the loop variant too.
bool Is286OrLater() { return PushSpKeepsValue(); }

void InitPalette()
{
    WritePalette = Is286OrLater() ? WritePaletteString : WritePaletteLoop;
    ReadPalette(SavedPalette);
}

void FadeOutStep(uint8_t* palette)
{
    for (uint16_t i = 0; i < PaletteSize; ++i)
        if (palette[i] != 0) --palette[i];
}

void FadeInStep(uint8_t* palette, const uint8_t* target)
{
    for (uint16_t i = 0; i < PaletteSize; ++i)
        if (palette[i] != target[i]) ++palette[i];
}

// From the start-up colours, whatever the DAC holds now: 64 steps take any
// component from 63 to 0, and the last step always writes black.
void FadeOut()
{
    uint8_t working[PaletteSize];
    for (uint16_t i = 0; i < PaletteSize; ++i) working[i] = SavedPalette[i];
    for (uint8_t step = 0; step < FadeOutSteps; ++step) {
        FadeOutStep(working);
        WritePalette(working);
    }
}

// From what the DAC holds (black after a FadeOut): a component saved as v
// reaches v at step v, so 63 steps end on the start-up colours exactly.
void FadeIn()
{
    uint8_t working[PaletteSize];
    ReadPalette(working);
    for (uint8_t step = 0; step < FadeInSteps; ++step) {
        FadeInStep(working, SavedPalette);
        WritePalette(working);
    }
}
