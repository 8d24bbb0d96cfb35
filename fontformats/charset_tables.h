// The 8-bit character sets that a BDF font may name, as glibc's iconv reads
// each single byte: charset_tables.cpp, written by make_charset_tables
// (tools/fontconv) and kept in the tree, which both builds compile, so that
// both read a font alike and neither needs iconv.
#pragma once

#include <cstddef>

namespace fonts {

// A name that iconv -l lists, and its table in CharsetCharacters; sorted by
// name, as iconv -l gives them.
struct CharsetName {
    const char* name;
    unsigned table;
};
extern const CharsetName CharsetNames[];
extern const size_t CharsetNameCount;

// Each byte's character; NoCharacter where the byte alone stands for none
// (or begins a longer sequence).
constexpr char16_t NoCharacter = 0xFFFF;
extern const char16_t CharsetCharacters[][256];

}  // namespace fonts
