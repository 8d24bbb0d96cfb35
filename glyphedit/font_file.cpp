#include "font_file.h"

#include "dialog.h"
#include "editor_screens.h"
#include "files.h"

void SaveFont(GlyphSet table) {
    OpenDialog("\xC4\xC4\xC4 Save Font \xC4\xC4\xC4");
    char name[LineCapacity + 1];
    uint16_t handle;
    // An empty name never reaches DOS.
    if (AskFileName("Font name: ", name) == 0 || !CreateFile(name, handle)) {
        Report(FailureColour, "File not saved.");
    } else {
        bool saved = WriteFile(handle, &table, FontBytes);
        saved = CloseFile(handle) && saved;
        if (saved) {
            Report(SuccessColour, "Font saved.");
        } else {
            // A font file is one whole record or nothing: a full disk must not
            // leave a truncated file that would load as garbage.
            DeleteFile(name);
            Report(FailureColour, "Write failed: file not saved.");
        }
    }
    SetFullWindow();
}

void LoadFont(GlyphSet& table) {
    OpenDialog("\xC4\xC4\xC4 Load font \xC4\xC4\xC4");
    char name[LineCapacity + 1];
    uint16_t handle;
    // The open asks for read/write access, so a read-only file is refused.
    if (AskFileName("Font name: ", name) == 0 || !OpenFile(name, handle)) {
        Report(FailureColour, "File could not be opened.");
    } else {
        // Read into a record of its own first: a short file changes nothing.
        GlyphSet record;
        bool loaded = ReadFile(handle, &record, FontBytes);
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
