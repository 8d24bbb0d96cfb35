// The show from start to end: save the colours behind the sixteen text
// attributes, show the logo in the show's own colours and animate them until
// a key comes, then put the saved colours back and say goodbye. A Ctrl-Break
// puts the colours back too and leaves the logo.
#include "vga/adapter.h"
#include "console/console.h"
#include "vga/dac_entry.h"
#include "screens/expand_screen.h"
#include "screens/images.h"
#include "logoglow/logoglow.h"
#include "platform/platform.h"
#include "console/print.h"
#include "platform/vga_registers.h"

PROGRAM_STATE uint8_t PaletteRegisters[PaletteRegisterCount];
PROGRAM_STATE uint8_t SavedRed[16];
PROGRAM_STATE uint8_t SavedGreen[16];
PROGRAM_STATE uint8_t SavedBlue[16];

const uint8_t StartColours[16][3] = {
    {0, 0, 0},  // background
    {7, 7, 7},
    {15, 15, 15},
    {22, 22, 22},
    {29, 29, 29},
    {36, 36, 36},
    {45, 45, 45},
    {63, 63, 63},  // greys
    {15, 0, 0},
    {30, 0, 0},
    {45, 0, 0},
    {60, 0, 0},  // reds
    {0, 15, 0},
    {0, 30, 0},
    {0, 45, 0},
    {0, 60, 0},  // greens
};

static void PutBackColours()
{
    for (uint8_t k = 0; k < 16; ++k)
        SetDacEntry(PaletteRegisters[k], SavedRed[k], SavedGreen[k], SavedBlue[k]);
}

extern "C" void LogoGlowMain()
{
    // Without a VGA there is no DAC to animate: one line, and the screen
    // stays as it is.
    if (!ColourVgaPresent()) {
        Print("LOGOGLOW needs a VGA with a colour display.");
        PrintLineEnd();
        ExitProgram(1);
    }
    ConsoleStart();
    ClearWindow();

    // An attribute shows the DAC entry that its palette register names,
    // which need not be the entry with the attribute's own number.
    ReadPaletteRegisters(PaletteRegisters);
    for (uint8_t k = 0; k < 16; ++k)
        GetDacEntry(PaletteRegisters[k], SavedRed[k], SavedGreen[k], SavedBlue[k]);
    // At some moments of the show the entry behind DOS's grey is black: a
    // Ctrl-Break must not leave "^C" and the prompt unreadable.
    SetBreakCleanup(PutBackColours);
    for (uint8_t k = 0; k < 16; ++k)
        SetDacEntry(PaletteRegisters[k], StartColours[k][0], StartColours[k][1], StartColours[k][2]);

    ExpandScreen(LogoImage, {TextSegment, 0}, LogoImageLength);
    CyclePalette();
    ReadKey();  // an extended key's second code is left unread

    ClearWindow();
    PutBackColours();
    SetForeground(LightGrey);
    WriteString("Yep yep yep yep yep yep yep yep.");
    WriteLineEnd();
    EndProgram(0);
}
