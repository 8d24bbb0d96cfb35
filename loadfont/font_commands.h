// What LOADFONT and a self-loading font (the .COM that fontconv writes, which
// is LOADFONT's code with its glyphs inside) both do: their switches, the
// glyphs put into the adapter, resident or not, and the resident copy
// removed; the same words for the same cases.
#pragma once

#include <stdint.h>

// The switches that both take: /R, /U and /?, after / or -, in either case.
struct FontSwitches {
    bool Resident, Remove, Usage;
};

// A refused command line: the text, then "<call>/? shows how to call it."
// (call is "LOADFONT " or empty), exit code 1.
[[noreturn]] void RefuseCommand(const char* text, const char* call);

// False for a word that is no switch (a file name); an unknown switch is
// refused.
bool TakeSwitch(const char* word, FontSwitches& switches, const char* call);

void PrintLine(const char* text);

// /U: the resident copy removed, or a line that says why not; exit code 0 or 1.
[[noreturn]] void RemoveFontCommand();

// The glyphs (codes 33 to 255) into the adapter, which the caller has found
// able to take them; with resident also into a resident copy, a new one or
// the one of this layout that is there. Ends the program.
[[noreturn]] void PutFont(const uint8_t* glyphs, bool resident);
