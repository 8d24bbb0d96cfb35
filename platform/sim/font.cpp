#include "font.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

#include "sim_error.h"

namespace sim {

constexpr uint8_t Psf1Magic0 = 0x36, Psf1Magic1 = 0x04;
constexpr size_t Psf1HeaderSize = 4;
constexpr uint8_t Psf1Mode512 = 0x01;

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

    if (bytes.size() < Psf1HeaderSize || bytes[0] != Psf1Magic0 || bytes[1] != Psf1Magic1)
        Fail(path + " is not a PSF1 font");
    if (bytes[3] != 16)
        Fail(path + " does not hold 8x16 glyphs");
    size_t glyphs = (bytes[2] & Psf1Mode512) ? 512 : 256;
    if (bytes.size() < Psf1HeaderSize + glyphs * 16)
        Fail(path + " is cut short");

    Font8x16 font{};
    std::copy_n(bytes.begin() + Psf1HeaderSize, font.size(), font.begin());
    return font;
}

}  // namespace sim
