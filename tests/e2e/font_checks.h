// What the end-to-end tests of LOADFONT and of the self-loading font both
// check: a font file of a pattern, the font a dump holds, the rest of the
// character generator untouched, and the line that /R prints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loadfont/font_hook.h"
#include "tests/e2e/scenario.h"
#include "snapshot/snapshot.h"

inline std::vector<uint8_t> FontFile(int pattern)
{
    std::vector<uint8_t> bytes;
    for (int code = 33; code <= 255; ++code)
        for (int line = 0; line < 16; ++line)
            bytes.push_back(uint8_t((code * (5 + pattern) + line * 13 + pattern) & 0xFF));
    return bytes;
}

// Codes 33 to 255 of a dump, as a font file holds them.
inline std::vector<uint8_t> FontOf(const Snapshot& state)
{
    std::vector<uint8_t> bytes;
    for (int code = 33; code <= 255; ++code) {
        auto glyph = GlyphOf(state, code);
        bytes.insert(bytes.end(), glyph.begin(), glyph.end());
    }
    return bytes;
}

// Slots 0 to 32 whole and the unused half of every slot.
inline bool SameOutside33To255(const Snapshot& a, const Snapshot& b)
{
    for (int i = 0; i < 256 * 32; ++i)
        if ((i < 33 * 32 || i % 32 >= 16) && a.Font[i] != b.Font[i])
            return false;
    return true;
}

inline std::string Text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// What /R says, with the size of this build's font hook: the host build
// assembles the same code as the DOS build.
inline std::string ResidentLine()
{
    uint16_t paragraphs = FontHookParagraphs();
    return "Font resident in " + std::to_string(paragraphs) + " paragraphs (" + std::to_string(paragraphs * 16) +
           " bytes).\r\n";
}
