/*
 * Joins a font's glyph bytes to a prebuilt program image and packs both as one .COM file,
 * reporting a packing failure as a FontError.
 */
#include "tools/fontconv/dos_program.h"

#include <stdexcept>

#include "fontformats/font_formats.h"
#include "tools/fontconv/dos_program_stub.h"
#include "tools/pack/pack.h"

std::vector<uint8_t> WriteDosProgram(const fonts::FontSet& font)
{
    DosProgramStub stub = TheDosProgramStub();
    std::vector<uint8_t> image(stub.image.begin(), stub.image.end());
    std::vector<uint8_t> glyphs = fonts::WriteEditorFile(font);
    image.insert(image.end(), glyphs.begin(), glyphs.end());
    std::vector<uint8_t> start(stub.start.begin(), stub.start.end());
    try {
        // The stub's memoryEnd must already leave room for the glyphs: PackProgram throws when it
        // is below 100h plus the joined image's size.
        return PackProgram(start, image, stub.memoryEnd);
    } catch (const std::runtime_error& error) {
        // The stub fits when the DOS build links it, so this is no font's fault.
        throw fonts::FontError(std::string("the DOS program could not be packed: ") + error.what());
    }
}
