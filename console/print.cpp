/*
 * Measures zero-terminated text and hands it to DOS in one write; numbers become text first.
 */
#include "console/print.h"

#include "console/files.h"

void Print(const char* text)
{
    uint16_t length = 0;
    while (text[length] != 0)
        ++length;
    WriteFile(StandardOutput, text, length);
}

void PrintNumber(uint32_t value)
{
    // The largest value, 4294967295, fills ten digits and the zero.
    char digits[11];
    char* at = digits + sizeof digits - 1;
    *at = 0;
    do {
        *--at = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    Print(at);
}

void PrintLineEnd()
{
    Print("\r\n");
}
