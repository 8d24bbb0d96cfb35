#include "platform/sim/font.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

#include "fontformats/psf_format.h"
#include "platform/sim/sim_error.h"

namespace sim {

Font8x16 LoadPsfFont(const std::string& path)
{
    // gzread reads plain files as they are, so both forms work.
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        Fail("cannot open the font file " + path);
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    int got;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    gzclose(file);

    // The converter's reader: PSF1 or PSF2, glyphs placed through the file's
    // Unicode table where it has one.
    fonts::FontSet psf;
    try {
        psf = fonts::ReadPsf(bytes, fonts::CodePageNumbered(437)).font;
    } catch (const fonts::FontError& error) {
        Fail(path + ": " + error.what());
    }
    if (!psf.present.all())
        Fail(path + " lacks glyphs of code page 437");
    Font8x16 font{};
    for (size_t code = 0; code < psf.glyphs.size(); ++code)
        std::copy(psf.glyphs[code].begin(), psf.glyphs[code].end(), font.begin() + long(code * 16));
    return font;
}

}  // namespace sim
