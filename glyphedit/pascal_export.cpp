#include "glyphedit/pascal_export.h"

#include "glyphedit/dialog.h"
#include "glyphedit/editor_screens.h"
#include "console/files.h"
#include "fontformats/pascal_format.h"

// The identifier is what the dialog's line input gave.
static_assert(PascalIdentifierCapacity >= LineCapacity);

static bool WritePascalSource(uint16_t handle, const char* identifier)
{
    char line[PascalLineCapacity];
    if (!WriteFile(handle, line, FormatPascalHeader(line, identifier))) return false;
    for (int16_t code = FontFileFirstCode; code <= FontFileLastCode; ++code) {
        uint16_t length = FormatPascalGlyphLine(line, code, GlyphOf(FontTable, code).Lines);
        if (!WriteFile(handle, line, length)) return false;
    }
    return true;
}

void ExportPascalSource()
{
    const char* heading = "\xC4\xC4\xC4 Save Pascal Source Code \xC4\xC4\xC4";
    OpenDialog(heading);
    char identifier[LineCapacity + 1];
    Ask("Constant Identifier: ", identifier);
    char name[LineCapacity + 1];
    OutputFile output;
    output.Handle = StandardOutput;
    // An empty name is no failure: the text goes to standard output, which is
    // the screen unless DOS redirected it. A device name such as PRN prints it.
    bool toFile = AskFileName("Save file name: ", name) != 0;
    if (toFile && !CreateOutput(name, true, output)) {
        Report(FailureColour, "Unable to create file.");
    } else {
        bool saved = WritePascalSource(output.Handle, identifier);
        // Written to the screen, the text has scrolled the editor away.
        if (IsScreen(output.Handle)) {
            RedrawEditorScreen();
            OpenDialog(heading);
        }
        if (toFile) saved = FinishOutput(name, output, saved);
        if (saved) {
            Report(SuccessColour, "Pascal source saved.");
        } else {
            Report(FailureColour, "Write failed: source not saved.");
        }
    }
    SetFullWindow();
}
