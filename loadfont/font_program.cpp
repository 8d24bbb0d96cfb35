/*
 * Reads the switches, then shows the usage, removes the resident font or puts the built-in glyphs
 * into the adapter. All words are read before anything is done, so a bad one is refused while the
 * screen and memory are unchanged.
 */
#include "loadfont/font_program.h"

#include "console/command_line.h"
#include "loadfont/font_commands.h"
#include "generated/version.h"

// They go to PutFont as they stand; no file is read.
IMAGE_TAIL uint8_t FontProgramGlyphs[FontFileBytes];

static PROGRAM_STATE char Argument[WordCapacity + 1];

// The program may have any name, so the usage and the refusals name none.
static const char Call[] = "";

static void PrintUsage()
{
    PrintLine("A font for the VGA adapter, with LOADFONT " RELEASE_VERSION " inside (made by fontconv).");
    PrintLine("  (no switch)  the font, until the next video mode set");
    PrintLine("  /R           the font, and stay resident to put it back after");
    PrintLine("               every mode set; again with /R: a new resident font");
    PrintLine("  /U           remove the resident font");
    PrintLine("  /?           this text");
}

extern "C" void FontProgramMain()
{
    FontSwitches switches{};
    uint16_t at = 0;
    while (NextWord(at, Argument))
        if (!TakeSwitch(Argument, switches, Call))
            RefuseCommand("The font is inside: no file name is taken.", Call);
    // Usage wins over the other switches: /U /R /? prints the text and exits with 0.
    if (switches.Usage) {
        PrintUsage();
        ExitProgram(0);
    }
    if (switches.Remove) {
        if (switches.Resident)
            RefuseCommand("/U takes no other switch.", Call);
        RemoveFontCommand();
    }
    // PutFont relies on this check and makes none itself.
    if (!AdapterTakesFont())
        ExitProgram(1);
    PutFont(FontProgramGlyphs, switches.Resident);
}
