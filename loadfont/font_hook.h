// The font hook: the INT 10h handler that LOADFONT leaves in memory. After
// every BIOS call that sets text mode 2, 3 or 7 (AH = 00h) or loads the ROM
// font into block 0 (AX = 1104h or 1114h, BL = 0), when the cells are 16
// lines high, it writes the glyphs of codes 33 to 255 that it holds back
// into the character generator; every call goes on to the handler it chains
// to. In memory, from ResidentOffset: the chained vector (offset, segment),
// the code, whose first byte is the entry, and the glyphs, 16 bytes each.
#pragma once

#include <stdint.h>

#include "font_load.h"
#include "platform.h"

constexpr uint16_t FontHookChain = 0;
constexpr uint16_t FontHookEntry = 4;
constexpr uint16_t FontHookGlyphBytes = FontFileBytes;

// The code, from the entry on; the same bytes in both builds.
CodeImage FontHookCode();

// What the font hook keeps of memory, counted from the prefix.
inline uint16_t FontHookParagraphs()
{
    return uint16_t((ResidentOffset + FontHookEntry + FontHookCode().Size + FontHookGlyphBytes + 15) / 16);
}
