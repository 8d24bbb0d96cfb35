// The fonts that the converter's tests put through it: every glyph different,
// and the editor's codes 33 to 255 those of the golden Pascal export.
#pragma once

#include "fontformats/font_set.h"

namespace fonts {

// Byte j of the editor's 3568-byte table is j * 7 + j / 16; codes 0 to 32
// have bytes of their own.
inline FontSet TestFont()
{
    FontSet font;
    for (int code = 0; code < CodeCount; ++code) {
        for (int row = 0; row < CellHeight; ++row) {
            int j = (code - FontFileFirstCode) * CellHeight + row;
            int lowByte = (code * CellHeight + row) * 13 + 5;
            font.glyphs[size_t(code)][size_t(row)] = uint8_t(code >= FontFileFirstCode ? j * 7 + j / 16 : lowByte);
        }
        font.present.set(size_t(code));
    }
    return font;
}

}  // namespace fonts
