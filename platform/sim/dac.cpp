#include "platform/sim/dac.h"

namespace sim {

constexpr uint8_t ComponentMask = 0x3F;  // the DAC converts 6 bits; the top two are not stored

Dac::Dac() { PowerOn(); }

void Dac::PowerOn()
{
    // EGA colour numbers: bits 2, 1, 0 give red, green, blue at two thirds,
    // bits 5, 4, 3 add one third of the same colours.
    for (int i = 0; i < 256; ++i) {
        Entry e{};
        if (i < 64)
            for (int c = 0; c < 3; ++c)
                e[c] = uint8_t(42 * ((i >> (2 - c)) & 1) + 21 * ((i >> (5 - c)) & 1));
        entries_[i] = e;
    }
    index_ = 0;
    component_ = 0;
    reading_ = false;
    pixelMask_ = 0xFF;
}

void Dac::WriteReadIndex(uint8_t index)
{
    index_ = index;
    component_ = 0;
    reading_ = true;
}

void Dac::WriteWriteIndex(uint8_t index)
{
    index_ = index;
    component_ = 0;
    reading_ = false;
}

uint8_t Dac::ReadState() const { return reading_ ? 3 : 0; }

uint8_t Dac::ReadWriteIndex() const { return index_; }

uint8_t Dac::ReadData()
{
    uint8_t value = entries_[index_][component_];
    Step();
    return value;
}

void Dac::WriteData(uint8_t value)
{
    entries_[index_][component_] = value & ComponentMask;
    Step();
}

void Dac::Set(uint8_t index, Entry entry)
{
    for (auto& c : entry)
        c &= ComponentMask;
    entries_[index] = entry;
}

std::array<uint8_t, 768> Dac::Palette() const
{
    std::array<uint8_t, 768> p{};
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            p[i * 3 + c] = entries_[i][c];
    return p;
}

void Dac::Step()
{
    if (++component_ == 3) {
        component_ = 0;
        ++index_;  // wraps from 255 to 0 like the 8-bit register
    }
}

}  // namespace sim
