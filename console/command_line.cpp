/*
 * Reads words one at a time straight from the program segment prefix; the caller's position
 * carries the progress from one call to the next.
 */
#include "console/command_line.h"

#include "platform/dos_services.h"
#include "platform/platform.h"
#include "console/print.h"

constexpr uint16_t TailLength = CommandTail;  // in the prefix: length, then the text and a CR
constexpr uint16_t TailText = CommandTail + 1;

static bool IsBlank(uint8_t c) { return c == ' ' || c == '\t'; }

bool NextWord(uint16_t& at, char* word)
{
    uint16_t segment = ProgramSegment();
    uint16_t length = PeekByte(segment, TailLength);
    // The length byte can say up to 255; the cap keeps word within its WordCapacity + 1 bytes.
    if (length > WordCapacity)
        length = WordCapacity;
    while (at < length && IsBlank(PeekByte(segment, TailText + at)))
        ++at;
    uint16_t n = 0;
    while (at < length) {
        uint8_t c = PeekByte(segment, TailText + at);
        // The position stays on a CR, so further calls return false too.
        if (IsBlank(c) || c == '\r')
            break;
        word[n++] = char(c);
        ++at;
    }
    word[n] = 0;
    return n != 0;
}

bool IsSwitch(const char* word)
{
    return word[0] == '/' || word[0] == '-';
}

void RefuseUnknownSwitch(const char* word, const char* call)
{
    Print("Unknown switch ");
    Print(word);
    Print(". ");
    Print(call);
    Print("/? shows how to call it.");
    PrintLineEnd();
    ExitProgram(1);
}
