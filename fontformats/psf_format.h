// PC Screen Fonts, the Linux console's, read and written. The system's console
// font is one: the converter takes the codes that an input lacks from it, and
// the simulated PC reads its power-on font through here.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fontformats/code_pages.h"
#include "fontformats/font_set.h"

namespace fonts {

// Debian's 8 x 16 console font (package console-data), in code page 437 order.
constexpr const char* DefaultConsoleFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

FontRead ReadPsf(std::span<const uint8_t> bytes, const CodePage& page);  // PSF1 or PSF2
std::vector<uint8_t> WritePsf1(const FontSet& font, const CodePage& page);
std::vector<uint8_t> WritePsf2(const FontSet& font, const CodePage& page);

}  // namespace fonts
