// The DOS code pages as glibc's iconv reads their bytes: generated into
// code_page_tables.cpp by make_code_page_tables (tools/fontconv) and kept in
// the tree, so that no build needs an iconv that knows them.
#pragma once

#include <cstddef>

namespace fonts {

struct CodePageTable {
    int number;
    char16_t characters[256];  // NoCodePageCharacter where iconv reads none
};
constexpr char16_t NoCodePageCharacter = 0xFFFF;
extern const CodePageTable CodePageTables[];
extern const size_t CodePageTableCount;

}  // namespace fonts
