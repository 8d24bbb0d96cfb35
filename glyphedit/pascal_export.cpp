#include "pascal_export.h"

#include "dialog.h"
#include "editor_screens.h"
#include "files.h"

static uint16_t AppendText(char* line, uint16_t length, const char* text) {
    while (*text != 0) line[length++] = *text++;
    return length;
}

static uint16_t AppendNumber(char* line, uint16_t length, uint8_t value) {
    char digits[3];
    uint16_t count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count != 0) line[length++] = digits[--count];
    return length;
}

uint16_t FormatPascalHeader(char* line, const char* identifier) {
    uint16_t length = AppendText(line, 0, "Const  ");
    length = AppendText(line, length, identifier);
    return AppendText(line, length, "  :  array [1..3568] of byte = (\r\n");
}

// Codes 33 to 254 carry their code as a comment and end in a comma; the line
// of 255 closes the array instead.
uint16_t FormatPascalGlyphLine(char* line, int16_t code, const Glyph& glyph) {
    uint16_t length = 0;
    bool last = code == LastCode;
    if (!last) {
        line[length++] = '{';
        length = AppendNumber(line, length, uint8_t(code));
        length = AppendText(line, length, "} ");
    }
    for (uint16_t i = 0; i < GlyphHeight; ++i) {
        length = AppendNumber(line, length, glyph.Lines[i]);
        if (!last || i + 1 < GlyphHeight) line[length++] = ',';
    }
    if (last) length = AppendText(line, length, ");");
    return AppendText(line, length, "\r\n");
}

static bool WritePascalSource(uint16_t handle, const char* identifier) {
    char line[PascalLineCapacity];
    if (!WriteFile(handle, line, FormatPascalHeader(line, identifier))) return false;
    for (int16_t code = FirstCode; code <= LastCode; ++code) {
        uint16_t length = FormatPascalGlyphLine(line, code, GlyphOf(FontTable, code));
        if (!WriteFile(handle, line, length)) return false;
    }
    return true;
}

void ExportPascalSource() {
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
