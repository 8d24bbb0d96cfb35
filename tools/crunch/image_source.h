// The editable form of a screen image: a text file with up to three layers of
// the same 80 x 25 grid, one line a row, lined up in a monospaced editor.
//
//   Free lines of description, up to the first line that starts with "::".
//   :: rows 23        the image's rows, each ending with a new row (optional;
//                     without it, as many as the longest layer has lines)
//   :: text           the characters, in UTF-8 with the glyphs of code page 437
//   :: foreground     one hex digit (0-F) a cell; "." or blank: any, allowed
//                     only on a blank, whose foreground does not show
//   :: background     one digit (0-7) a cell; blank: 0, black; ".": any,
//                     allowed only on a full block, whose background does not show
//
// A row writes as many cells from column 1 as its longest layer line reaches,
// trailing blanks (and trailing "." in the colour layers) not counted; cells
// right of that are not written. A cell whose colour is "any" takes the one
// of the cell written before it, so it costs no colour byte.
#pragma once

#include <string>
#include <vector>

#include "tools/crunch/crunch.h"

// Throws std::runtime_error naming the file, row and column of a fault.
std::vector<ImageRow> ParseImageSource(const std::string& text, const std::string& name);
std::vector<ImageRow> ReadImageSource(const std::string& path);
