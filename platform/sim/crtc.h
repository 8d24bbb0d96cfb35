// The CRT controller of the colour adapter: index at 3D4h, data at 3D5h. Of
// its registers only the two that shape the text cursor are modelled: the
// first scan line of the cell that the cursor covers (bit 5 switches it off)
// and the last. Any other register fails the test.
#pragma once

#include <cstdint>

namespace sim {

class Crtc {
public:
    void PowerOn();  // mode 3: lines 13 and 14 of the 16-line cell

    void WriteIndex(uint8_t index) { index_ = index; }
    uint8_t ReadIndex() const { return index_; }
    void WriteData(uint8_t value) { Selected() = value; }
    uint8_t ReadData() { return Selected(); }

    // The cursor start register in the high byte, the end register in the
    // low byte, as INT 10h passes a shape in CX.
    uint16_t CursorLines() const { return uint16_t(cursorStart_ << 8 | cursorEnd_); }
    void SetCursorLines(uint16_t lines);

private:
    uint8_t& Selected();

    uint8_t index_ = 0;
    uint8_t cursorStart_ = 0;
    uint8_t cursorEnd_ = 0;
};

}  // namespace sim
