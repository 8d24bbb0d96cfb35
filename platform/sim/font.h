// The 8x16 font that the BIOS puts in the character generator: read at run
// time from a PSF file (gzip-compressed or not), by default the one
// that Debian's console-data ships, in code page 437 order.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "fontformats/psf_format.h"

namespace sim {

using Font8x16 = std::array<uint8_t, 256 * 16>;  // 16 bytes a glyph, top line first

constexpr const char* DefaultFontPath = fonts::DefaultConsoleFontPath;

Font8x16 LoadPsfFont(const std::string& path);

}  // namespace sim
