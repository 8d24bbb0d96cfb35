// A picture of the emulated screen as a PC's screenshot saves it, and
// its comparison with another picture in DAC colours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A rectangle of pixels left out of a comparison (a blinking cursor).
struct PixelMask {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool Contains(int x, int y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
};

struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgb;  // 8 bits a channel, rows from the top
    std::string Path;          // the file it came from, for messages
    // Where the screen blinks (the hardware cursor, on a PC that draws it):
    // a screen that only blinks there stands still.
    std::vector<PixelMask> Blinking;

    // The same screen: the same pixels, except where either blinks.
    bool SameScreen(const Picture& other) const;
};

// Empty when the file is missing or not (yet) a whole PNG.
std::optional<Picture> ReadPng(const std::string& path);
bool WritePng(const Picture& picture, const std::string& path);

// A pixel in 6-bit DAC terms: either side may widen 6 bits to 8 its own way,
// the top six bits are the DAC value.
inline uint32_t DacColour(const Picture& p, int x, int y)
{
    const uint8_t* c = &p.Rgb[(size_t(y) * p.Width + x) * 3];
    return uint32_t(c[0] >> 2) << 12 | uint32_t(c[1] >> 2) << 6 | uint32_t(c[2] >> 2);
}

struct PictureDifference {
    long Pixels = 0;  // pixels whose DAC colours differ
    int FirstX = -1, FirstY = -1;
    int CellDots = 8;  // the width of a character cell: 80 of them a row
    std::string Describe() const;
};

// Compares in DAC colours, leaving out the masked rectangles. Pictures of
// different sizes differ in every pixel.
PictureDifference ComparePictures(const Picture& expected, const Picture& actual,
                                  const std::vector<PixelMask>& masks = {});
