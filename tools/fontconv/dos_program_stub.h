// The stub of the self-loading font, which the host build makes from the
// DOS build of loadfont/font_program.cpp (dos_program.cmake): what
// dos_program.cpp needs to pack a program around a font's glyphs.
#pragma once

#include <cstdint>
#include <span>

struct DosProgramStub {
    std::span<const uint8_t> start;  // of packed programs (platform/dos/packed_start.S)
    std::span<const uint8_t> image;  // from 0100h, all but the glyphs, which follow it
    uint32_t memoryEnd;              // past the program's data and stack, in its segment
};

DosProgramStub TheDosProgramStub();
