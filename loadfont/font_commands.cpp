/*
 * Carries out a command line that has already been split into words: TakeSwitch collects the
 * switches, then RemoveFontCommand or PutFont does the work and ends the program with its exit
 * code. PutFont looks for a resident copy before it touches the adapter, and what it finds decides
 * between refusing, updating and installing.
 */
#include "loadfont/font_commands.h"

#include "console/command_line.h"
#include "fontfile/font_file.h"
#include "loadfont/font_hook.h"
#include "platform/platform.h"
#include "console/print.h"
#include "loadfont/resident_font.h"

void PrintLine(const char* text)
{
    Print(text);
    PrintLineEnd();
}

void RefuseCommand(const char* text, const char* call)
{
    Print(text);
    Print(" ");
    Print(call);
    PrintLine("/? shows how to call it.");
    ExitProgram(1);
}

bool TakeSwitch(const char* word, FontSwitches& switches, const char* call)
{
    if (!IsSwitch(word))
        return false;
    char letter = word[1] >= 'a' && word[1] <= 'z' ? char(word[1] - 'a' + 'A') : word[1];
    // One letter to a word: /RU is refused, not read as two switches.
    if (word[2] != 0 || (letter != 'R' && letter != 'U' && letter != '?'))
        RefuseUnknownSwitch(word, call);
    // Or-ed in, so a repeated switch changes nothing and an earlier one is kept.
    switches.Resident |= letter == 'R';
    switches.Remove |= letter == 'U';
    switches.Usage |= letter == '?';
    return true;
}

void RemoveFontCommand()
{
    uint16_t segment;
    // A copy of another layout passes too, since removal needs only the chained vector, whose
    // place is the same in each layout.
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

void PutFont(const uint8_t* glyphs, bool resident)
{
    if (!resident) {
        WriteFontGlyphs(glyphs);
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
    WriteFontGlyphs(glyphs);
    if (found == ResidentFont::ThisLayout) {
        UpdateResidentFont(segment, glyphs);
        PrintLine("Resident font updated.");
        ExitProgram(0);
    }
    // The size is printed first because InstallResidentFont does not return.
    uint16_t paragraphs = FontHookParagraphs();
    Print("Font resident in ");
    PrintNumber(paragraphs);
    Print(" paragraphs (");
    PrintNumber(uint32_t(paragraphs) * 16);
    PrintLine(" bytes).");
    InstallResidentFont(glyphs);
}
