#include "glyphedit/dialog.h"

#include "glyphedit/editor_screens.h"

constexpr uint8_t HeadingColour = LightBlue;
constexpr uint8_t PromptColour = Green;
constexpr uint8_t InputColour = LightGreen;

void OpenDialog(const char* heading)
{
    SetDialogWindow();
    ClearWindow();
    SetForeground(HeadingColour);
    WriteString(heading);
    WriteLineEnd();
    WriteLineEnd();
}

uint16_t Ask(const char* prompt, char* answer)
{
    SetForeground(PromptColour);
    WriteString(prompt);
    // Set after the prompt is written and before reading, so the typed answer stands out from it.
    SetForeground(InputColour);
    return ReadLine(answer);
}

// No trimming, no default extension: blanks typed around a name belong to it.
uint16_t AskFileName(const char* prompt, char* name)
{
    uint16_t length = Ask(prompt, name);
    // A longer answer is cut, not refused; the terminator goes to name[FileNameLength], so the
    // buffer needs room for it.
    if (length > FileNameLength) {
        length = FileNameLength;
        name[length] = 0;
    }
    return length;
}

void Report(uint8_t colour, const char* message)
{
    SetForeground(colour);
    WriteString(message);
    WriteLineEnd();
}
