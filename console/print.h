// Plain lines on standard output through DOS, for a program that answers at
// the command prompt: they follow the cursor and can be redirected to a file.
#pragma once

#include <stdint.h>

void Print(const char* text);      // zero-terminated
void PrintNumber(uint32_t value);  // decimal
void PrintLineEnd();
