#include "pack.h"

#include <lz4.h>
#include <lz4hc.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

constexpr uint32_t ProgramStart = 0x100;  // DOS loads a .COM behind the 256-byte prefix
constexpr uint32_t SegmentSize = 0x10000;
// What the start code and the interrupts that come while it runs may push.
constexpr uint32_t StartStack = 256;
// The start code ends with three words for the packer: Shift,
// NeedParagraphs, PackedSize.
constexpr size_t LayoutSize = 6;

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}

}  // namespace

std::vector<uint8_t> PackProgram(const std::vector<uint8_t>& start, const std::vector<uint8_t>& image,
                                 uint32_t memoryEnd)
{
    if (start.size() < LayoutSize)
        throw std::runtime_error("the start code is too short to hold its layout words");
    if (image.empty() || image.size() > SegmentSize - ProgramStart)
        throw std::runtime_error("an image of " + std::to_string(image.size()) + " bytes is no .COM program");
    if (memoryEnd < ProgramStart + image.size() || memoryEnd > SegmentSize)
        throw std::runtime_error("the program's memory end " + std::to_string(memoryEnd) +
                                 " is not between its image's end and 65536");

    std::vector<char> block(size_t(LZ4_compressBound(int(image.size()))));
    int blockSize = LZ4_compress_HC(reinterpret_cast<const char*>(image.data()), block.data(), int(image.size()),
                                    int(block.size()), LZ4HC_CLEVEL_MAX);
    if (blockSize <= 0)
        throw std::runtime_error("LZ4 could not compress the image");

    std::vector<uint8_t> packed(start);
    packed.insert(packed.end(), block.begin(), block.begin() + blockSize);

    // The copy starts past the unpacked image and past the start code.
    uint32_t shift = uint32_t(std::max(image.size(), start.size()));
    uint32_t copyEnd = ProgramStart + shift + uint32_t(packed.size());
    uint32_t need = std::max(memoryEnd, copyEnd + StartStack);
    if (need > SegmentSize)
        throw std::runtime_error("the image of " + std::to_string(image.size()) + " bytes, its packed copy of " +
                                 std::to_string(packed.size()) + " bytes and the stack need " +
                                 std::to_string(need) + " bytes, more than the 65536 of a segment");

    size_t layout = start.size() - LayoutSize;
    PutWord(packed, layout, shift);
    PutWord(packed, layout + 2, (need + 15) / 16);
    PutWord(packed, layout + 4, uint32_t(packed.size()));
    return packed;
}
