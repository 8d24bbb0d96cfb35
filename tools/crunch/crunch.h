// The encoder of crunched screens: rows of text cells in, the byte stream that
// ExpandScreen turns back into exactly those cells out.
#pragma once

#include <cstdint>
#include <vector>

struct ScreenCell {
    uint8_t Character = 32;
    uint8_t Attribute = 0;
    bool operator==(const ScreenCell&) const = default;
};

// One image row: the cells it writes, from column 1 on (at most 80). Cells to
// the right of them are not written. Rows below the 25th must be empty: they
// only move the row start, as the trailing new-row bytes of an image do.
using ImageRow = std::vector<ScreenCell>;

// The stream opens with the foreground and background of the first cell (so
// nothing relies on the decoder's start attribute), then has colour bytes only
// where the attribute changes, runs (bytes 25 and 26) where they are shorter
// than single characters (and for every code below 32, which only a run can
// place), and byte 24 at the end of every row, empty rows included.
// Throws std::invalid_argument for a row that the page cannot hold.
std::vector<uint8_t> CrunchScreen(const std::vector<ImageRow>& rows);
