// LOADFONT: puts the glyphs of a glyphedit font file into the adapter; with
// /R it also stays resident and puts them back after every text mode set,
// /U takes the resident copy away again.
#include "loadfont/loadfont.h"

#include "console/command_line.h"
#include "loadfont/font_commands.h"
#include "fontfile/font_file.h"
#include "platform/platform.h"
#include "generated/version.h"

static PROGRAM_STATE uint8_t Glyphs[FontFileBytes];
static PROGRAM_STATE char Argument[WordCapacity + 1];
// Empty until a file name is taken; the main function tests its first byte for that.
static PROGRAM_STATE char FileName[WordCapacity + 1];

static const char Call[] = "LOADFONT ";

static void PrintUsage()
{
    PrintLine("LOADFONT " RELEASE_VERSION " puts a glyphedit font file (3568 bytes) into the VGA adapter.");
    PrintLine("  LOADFONT FILE.FNT     the font, until the next video mode set");
    PrintLine("  LOADFONT /R FILE.FNT  the font, and stay resident to put it back after");
    PrintLine("                        every mode set; again with /R: a new resident font");
    PrintLine("  LOADFONT /U           remove the resident font");
    PrintLine("  LOADFONT /?           this text");
}

// Gathers the whole command line first and acts afterwards, so the order of switches and file name
// does not matter: FILE.FNT /R does the same as /R FILE.FNT.
extern "C" void LoadFontMain()
{
    FontSwitches switches{};
    uint16_t at = 0;
    while (NextWord(at, Argument)) {
        if (TakeSwitch(Argument, switches, Call))
            continue;
        if (FileName[0] != 0)
            RefuseCommand("One font file at a time.", Call);
        // NextWord reuses Argument for the next word, so the name needs its own copy. The loop
        // copies the ending zero as well: A.FNT takes six passes. Both buffers have the same size,
        // so it fits.
        uint16_t i = 0;
        do
            FileName[i] = Argument[i];
        while (Argument[i++] != 0);
    }
    if (switches.Usage) {
        PrintUsage();
        ExitProgram(0);
    }
    if (switches.Remove) {
        if (switches.Resident || FileName[0] != 0)
            RefuseCommand("/U takes no font file and no other switch.", Call);
        RemoveFontCommand();
    }
    if (FileName[0] == 0)
        RefuseCommand("No font file named.", Call);
    // The adapter is asked first, and the file is read only if it can take a font. The glyphs are
    // complete before PutFont writes any.
    if (!AdapterTakesFont() || !ReadFontFile(FileName, Glyphs))
        ExitProgram(1);
    PutFont(Glyphs, switches.Resident);
}
