// The words of the program's command line: the command tail that DOS keeps
// in the program segment prefix, split at blanks and tabs; switches told
// from file names and an unknown one refused in the same words by every
// program.
#pragma once

#include <stdint.h>

constexpr uint16_t WordCapacity = 127;  // the longest tail DOS passes

// The next word from position at (0 for the first) into word, at least
// WordCapacity + 1 bytes, zero-terminated; false when no word is left.
bool NextWord(uint16_t& at, char* word);

// A word that begins with / or - is a switch, never a file name.
bool IsSwitch(const char* word);

// One line on standard output, "Unknown switch /X. GLYPHEDT /? shows how to
// call it." with call the program's name and a blank ("GLYPHEDT "), or
// empty for a program that may have any name (a self-loading font):
// "Unknown switch /X. /? shows how to call it."; exit code 1.
[[noreturn]] void RefuseUnknownSwitch(const char* word, const char* call);
