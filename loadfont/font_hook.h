// The font hook: the INT 10h handler that LOADFONT leaves in memory. After
// every BIOS call that sets a mode (AH = 00h) or loads the ROM font into
// block 0 (AX = 1104h or 1114h, BL = 0), when the BIOS is then in a text
// mode of 16-line cells (0, 1, 2, 3 or 7), it writes the glyphs of codes 33
// to 255 that it holds back into the character generator; every call goes
// on to the handler it chains to, and whatever another mode gets is the
// BIOS's own.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "fontformats/font_file_shape.h"
#include "platform/platform.h"

// In memory from ResidentOffset: this header, the code (whose first byte is
// the entry) and the glyphs, 16 bytes each. The chained vector, the
// signature, the layout and the entry keep their places in every version,
// so that any LOADFONT finds a copy that another one left and can take it
// away again; what follows the layout is the layout's.
struct FontHookHeader {
    uint16_t ChainOffset, ChainSegment;  // as a far jump reads it
    char Signature[8];
    uint16_t Layout;
    uint16_t Version;  // of the build that made it
    uint16_t Glyphs;   // from ResidentOffset
};
constexpr char FontHookSignature[] = "LOADFONT";
constexpr uint16_t FontHookEntry = sizeof(FontHookHeader);
static_assert(offsetof(FontHookHeader, ChainOffset) == 0 && offsetof(FontHookHeader, Signature) == 4 &&
                  offsetof(FontHookHeader, Layout) == 12 && FontHookEntry == 18,
              "the places that every version keeps");
constexpr uint16_t FontHookGlyphBytes = FontFileBytes;

// This build's numbers, given by the build (loadfont/CMakeLists.txt).
constexpr uint16_t FontHookLayoutNumber = FONT_HOOK_LAYOUT;
constexpr uint16_t FontHookVersionNumber = FONT_HOOK_VERSION;

// The code, from the entry on; the same bytes in both builds.
CodeImage FontHookCode();

// What the font hook keeps of memory, counted from the prefix.
inline uint16_t FontHookParagraphs()
{
    return uint16_t((ResidentOffset + FontHookEntry + FontHookCode().Size + FontHookGlyphBytes + 15) / 16);
}
