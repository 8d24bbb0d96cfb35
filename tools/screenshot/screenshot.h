// Screenshots of the text screen: a Snapshot drawn the way the adapter scans
// it out, 16 scan lines a character row, written as a PNG file.
//
// The colour of a cell: attribute foreground (bits 0-3) or background (bits
// 4-6) -> palette register -> DAC entry, 6-bit components scaled to 8 bits.
// Attribute bit 7 is ignored: the programs run with it as the blink bit and
// never set it, and a screenshot shows blinking text in its visible phase.
// The hardware cursor is not drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "snapshot/snapshot.h"

enum class CellWidth {
    NineDots,   // 720 x 400, as a VGA shows mode 3: codes C0h-DFh repeat their
                // eighth column into the ninth, the others leave it background
    EightDots,  // 640 x 400, as DOSBox saves its screenshots with machine=svga_s3
};

struct Screenshot {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgb;  // Width x Height pixels, rows from the top, red, green, blue

    uint32_t Pixel(int x, int y) const
    {
        const uint8_t* p = &Rgb[(std::size_t(y) * Width + x) * 3];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

Screenshot RenderScreen(const Snapshot& snapshot, CellWidth width);
bool WritePng(const Screenshot& screenshot, const std::string& path);
