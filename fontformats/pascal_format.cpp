/*
 * Builds the text of a Pascal array constant line by line in the caller's buffer; the helpers
 * append at length and return the new length, which the next call must be given.
 */
#include "fontformats/pascal_format.h"

static uint16_t AppendText(char* line, uint16_t length, const char* text)
{
    while (*text != 0) line[length++] = *text++;
    return length;
}

static uint16_t AppendNumber(char* line, uint16_t length, uint8_t value)
{
    // Three digits hold the largest value, 255. They come out lowest first (207 as 7, 0, 2) and
    // are copied back in reverse.
    char digits[3];
    uint16_t count = 0;
    // Runs at least once, so that 0 is written as "0".
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count != 0) line[length++] = digits[--count];
    return length;
}

uint16_t FormatPascalHeader(char* line, const char* identifier)
{
    uint16_t length = AppendText(line, 0, "Const  ");
    length = AppendText(line, length, identifier);
    return AppendText(line, length, "  :  array [1..3568] of byte = (\r\n");
}

// Codes 33 to 254 carry their code as a comment and end in a comma; the line
// of 255 closes the array instead.
uint16_t FormatPascalGlyphLine(char* line, int16_t code, const uint8_t* glyph)
{
    uint16_t length = 0;
    bool last = code == FontFileLastCode;
    if (!last) {
        line[length++] = '{';
        length = AppendNumber(line, length, uint8_t(code));
        length = AppendText(line, length, "} ");
    }
    for (uint16_t i = 0; i < FontFileGlyphLines; ++i) {
        length = AppendNumber(line, length, glyph[i]);
        if (!last || i + 1 < FontFileGlyphLines) line[length++] = ',';
    }
    if (last) length = AppendText(line, length, ");");
    return AppendText(line, length, "\r\n");
}
