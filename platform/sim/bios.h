// The BIOS services the programs use: video (INT 10h), the keyboard (INT 16h)
// and the wait of INT 15h, with their state in the BIOS data area at 0040h
// as a real BIOS keeps it: video mode, cursor shape and positions, the tick
// count at 0040:006Ch, the note of a Ctrl-Break at 0040:0071h.
#pragma once

#include <cstdint>

#include "platform/sim/font.h"
#include "platform/platform.h"

namespace sim {

class Pc;

constexpr int TextColumns = 80;
constexpr int TextRows = 25;

class Bios {
public:
    explicit Bios(Pc& pc) : pc_(pc) {}

    // Mode 3 as after power-on; the font is what the BIOS loads on a mode set.
    void PowerOn(const Font8x16& font);

    void Video(Registers& r);     // INT 10h
    void Keyboard(Registers& r);  // INT 16h
    void System(Registers& r);    // INT 15h

    uint8_t VideoMode() const;
    uint16_t CursorShape() const;                 // CX form of function 03h
    uint16_t CursorPosition(int page = 0) const;  // DX form: row high, column low
    void Teletype(uint8_t character);             // function 0Eh on page 0

    void UpdateTicks();
    // When the timer interrupts next, ns.
    uint64_t NextTick() const;

private:
    uint8_t Bda(uint16_t offset) const;
    void SetBda(uint16_t offset, uint8_t value);
    uint16_t BdaWord(uint16_t offset) const;
    void SetBdaWord(uint16_t offset, uint16_t value);

    void SetMode(uint8_t mode);
    uint16_t EmulatedCursorLines(uint16_t shape) const;
    void Palette(Registers& r);
    void Scroll(int lines, bool up, uint8_t attribute, int top, int left, int bottom, int right);
    uint16_t CellOffset(int row, int column) const;
    void SetCursor(int page, int row, int column);
    void CheckPage(uint8_t page, const char* function) const;

    Pc& pc_;
    Font8x16 font_{};
    uint64_t ticksSeen_ = 0;
    uint64_t nextTick_ = 0;  // when the next tick is due, ns
};

}  // namespace sim
