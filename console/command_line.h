// The words of the program's command line: the command tail that DOS keeps
// in the program segment prefix, split at blanks and tabs.
#pragma once

#include <stdint.h>

constexpr uint16_t WordCapacity = 127;  // the longest tail DOS passes

// The next word from position at (0 for the first) into word, at least
// WordCapacity + 1 bytes, zero-terminated; false when no word is left.
bool NextWord(uint16_t& at, char* word);
