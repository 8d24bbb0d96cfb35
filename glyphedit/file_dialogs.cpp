#include "glyphedit/file_dialogs.h"

#include "glyphedit/dialog.h"
#include "glyphedit/editor_screens.h"
#include "console/files.h"

void SaveFontDialog(GlyphSet table)
{
    OpenDialog("\xC4\xC4\xC4 Save Font \xC4\xC4\xC4");
    char name[LineCapacity + 1];
    OutputFile output;
    // An empty name never reaches DOS; a device (NUL, PRN, CON) stores nothing.
    if (AskFileName("Font name: ", name) == 0 || !CreateOutput(name, false, output)) {
        Report(FailureColour, "File not saved.");
    } else if (FinishOutput(name, output, WriteFile(output.Handle, &table, FontFileBytes))) {
        Report(SuccessColour, "Font saved.");
    } else {
        // A font file is one whole record or nothing: a full disk leaves no
        // truncated file that would load as garbage, and an old file as it was.
        Report(FailureColour, "Write failed: file not saved.");
    }
    SetFullWindow();
}

void LoadFontDialog(GlyphSet& table)
{
    OpenDialog("\xC4\xC4\xC4 Load font \xC4\xC4\xC4");
    char name[LineCapacity + 1];
    uint16_t handle;
    // The open asks for read/write access, so a read-only file is refused. A
    // device would give zeros (NUL, PRN) or wait for input (CON, AUX), so it
    // is closed again before anything is read.
    bool opened = AskFileName("Font name: ", name) != 0 && OpenFile(name, handle);
    if (opened && IsCharacterDevice(handle)) {
        CloseFile(handle);
        opened = false;
    }
    if (!opened) {
        Report(FailureColour, "File could not be opened.");
    } else {
        // Read into a record of its own first: a short file changes nothing.
        GlyphSet record;
        bool loaded = ReadFile(handle, &record, FontFileBytes);
        loaded = CloseFile(handle) && loaded;
        if (loaded) {
            table = record;
            Report(SuccessColour, "Font loaded.");
        } else {
            Report(FailureColour, "File too short: font not loaded.");
        }
    }
    SetFullWindow();
}
