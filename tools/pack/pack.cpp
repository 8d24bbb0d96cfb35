#include "tools/pack/pack.h"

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

constexpr uint8_t NearCall = 0xE8;  // CALL with a displacement from the next instruction
constexpr size_t CallOperand = 4;   // g++'s 16-bit code calls with a 32-bit displacement

// Every call names its target relative to where it stands, so calls to one
// routine differ byte for byte and LZ4 finds few matches among them. With
// the low word of each displacement turned into the target's address they
// repeat. Every E8 byte with four bytes behind it counts as a call, data too:
// the start code walks the unpacked image with the same rule and subtracts
// again, so any byte sequence comes back as it was.
std::vector<uint8_t> CallsToAddresses(std::vector<uint8_t> image)
{
    for (size_t at = 0; at + CallOperand < image.size(); ++at) {
        if (image[at] != NearCall)
            continue;
        uint32_t next = ProgramStart + uint32_t(at) + 1 + CallOperand;
        uint32_t target = image[at + 1] + (image[at + 2] << 8) + next;
        image[at + 1] = uint8_t(target);
        image[at + 2] = uint8_t(target >> 8);
        at += CallOperand;
    }
    return image;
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

    std::vector<uint8_t> filtered = CallsToAddresses(image);
    std::vector<char> block(size_t(LZ4_compressBound(int(filtered.size()))));
    int blockSize = LZ4_compress_HC(reinterpret_cast<const char*>(filtered.data()), block.data(),
                                    int(filtered.size()), int(block.size()), LZ4HC_CLEVEL_MAX);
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
