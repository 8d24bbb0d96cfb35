// LOADFONT: puts the glyphs of a glyphedit font file into the adapter; with
// /R it also stays resident and puts them back after every text mode set,
// /U takes the resident copy away again.
#include "loadfont.h"

#include "command_line.h"
#include "font_hook.h"
#include "font_load.h"
#include "platform.h"
#include "print.h"
#include "resident_font.h"
#include "version.h"

PROGRAM_STATE uint8_t Glyphs[FontFileBytes];
PROGRAM_STATE char Argument[WordCapacity + 1];
PROGRAM_STATE char FileName[WordCapacity + 1];

static void PrintLine(const char* text)
{
    Print(text);
    PrintLineEnd();
}

static void PrintUsage()
{
    PrintLine("LOADFONT " RELEASE_VERSION " puts a glyphedit font file (3568 bytes) into the VGA adapter.");
    PrintLine("  LOADFONT FILE.FNT     the font, until the next video mode set");
    PrintLine("  LOADFONT /R FILE.FNT  the font, and stay resident to put it back after");
    PrintLine("                        every mode set; again with /R: a new resident font");
    PrintLine("  LOADFONT /U           remove the resident font");
    PrintLine("  LOADFONT /?           this text");
}

[[noreturn]] static void RefuseCommand(const char* text)
{
    Print(text);
    PrintLine(" LOADFONT /? shows how to call it.");
    ExitProgram(1);
}

[[noreturn]] static void Remove()
{
    uint16_t segment;
    if (FindResidentFont(segment) == ResidentFont::None) {
        PrintLine("No resident font is the last hook of INT 10h: nothing removed.");
        ExitProgram(1);
    }
    if (!RemoveResidentFont(segment)) {
        PrintLine("The resident font is unhooked, but DOS did not free its memory.");
        ExitProgram(1);
    }
    PrintLine("Resident font removed.");
    ExitProgram(0);
}

extern "C" void LoadFontMain()
{
    bool resident = false, remove = false, usage = false;
    uint16_t at = 0;
    while (NextWord(at, Argument)) {
        if (!IsSwitch(Argument)) {
            if (FileName[0] != 0)
                RefuseCommand("One font file at a time.");
            uint16_t i = 0;
            do
                FileName[i] = Argument[i];
            while (Argument[i++] != 0);
            continue;
        }
        char letter = Argument[1] >= 'a' && Argument[1] <= 'z' ? char(Argument[1] - 'a' + 'A') : Argument[1];
        if (Argument[2] != 0 || (letter != 'R' && letter != 'U' && letter != '?'))
            RefuseUnknownSwitch(Argument, "LOADFONT ");
        resident |= letter == 'R';
        remove |= letter == 'U';
        usage |= letter == '?';
    }
    if (usage) {
        PrintUsage();
        ExitProgram(0);
    }
    if (remove) {
        if (resident || FileName[0] != 0)
            RefuseCommand("/U takes no font file and no other switch.");
        Remove();
    }
    if (FileName[0] == 0)
        RefuseCommand("No font file named.");
    if (!AdapterTakesFont() || !ReadFontFile(FileName, Glyphs))
        ExitProgram(1);
    if (!resident) {
        WriteFontGlyphs(Glyphs);
        ExitProgram(0);
    }
    uint16_t segment;
    ResidentFont found = FindResidentFont(segment);
    if (found == ResidentFont::OtherLayout) {
        // Its glyphs may be anywhere, and a second copy would stay behind it;
        // the screen stays as it is.
        PrintLine("Another version of LOADFONT is resident: remove it with LOADFONT /U first.");
        ExitProgram(1);
    }
    WriteFontGlyphs(Glyphs);
    if (found == ResidentFont::ThisLayout) {
        UpdateResidentFont(segment, Glyphs);
        PrintLine("Resident font updated.");
        ExitProgram(0);
    }
    uint16_t paragraphs = FontHookParagraphs();
    Print("Font resident in ");
    PrintNumber(paragraphs);
    Print(" paragraphs (");
    PrintNumber(uint32_t(paragraphs) * 16);
    PrintLine(" bytes).");
    InstallResidentFont(Glyphs);
}
