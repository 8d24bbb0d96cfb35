// The glyph set as a Pascal typed constant: an array of 3568 bytes in 224
// lines, to a text file or to standard output.
#pragma once

void ExportPascalSource();
