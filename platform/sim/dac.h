// The DAC: 256 colour entries of three 6-bit components, reached through an
// index register and a data port that moves the index on after every third
// data byte.
#pragma once

#include <array>
#include <cstdint>

namespace sim {

class Dac {
public:
    using Entry = std::array<uint8_t, 3>;  // red, green, blue, 0..63

    Dac();
    void PowerOn();  // the 64 EGA colours in 0..63, black above

    void WriteReadIndex(uint8_t index);   // 3C7h
    void WriteWriteIndex(uint8_t index);  // 3C8h
    uint8_t ReadState() const;            // 3C7h
    uint8_t ReadWriteIndex() const;       // 3C8h
    uint8_t ReadData();                   // 3C9h
    void WriteData(uint8_t value);        // 3C9h
    uint8_t PixelMask() const { return pixelMask_; }
    void SetPixelMask(uint8_t mask) { pixelMask_ = mask; }

    const Entry& At(uint8_t index) const { return entries_[index]; }
    void Set(uint8_t index, Entry entry);
    std::array<uint8_t, 768> Palette() const;  // entry 0 to 255, red, green, blue

private:
    void Step();

    std::array<Entry, 256> entries_{};
    uint8_t index_ = 0;
    int component_ = 0;  // 0 red, 1 green, 2 blue
    bool reading_ = false;
    uint8_t pixelMask_ = 0xFF;
};

}  // namespace sim
