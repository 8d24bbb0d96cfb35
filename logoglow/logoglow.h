// The palette show: the logo in colours of its own, whose brightness steps up
// and down frame by frame until a key is pressed, then the colours found at
// start come back.
#pragma once

#include <stdint.h>

#include "vga/palette_registers.h"

// The DAC index behind each text attribute (then the overscan register), and
// the colours found behind attributes 0 to 15 at start.
extern uint8_t PaletteRegisters[PaletteRegisterCount];
extern uint8_t SavedRed[16];
extern uint8_t SavedGreen[16];
extern uint8_t SavedBlue[16];

// The show's colours by attribute: red, green, blue (0..63). Each start level
// sets the phase of that attribute's animation.
extern const uint8_t StartColours[16][3];

// The animated attributes fall into three groups: 1 to 7 grey, 8 to 11 red,
// 12 to 15 green.
constexpr uint8_t GreyGroup = 0;
constexpr uint8_t RedGroup = 1;
constexpr uint8_t GreenGroup = 2;
uint8_t GroupOf(uint8_t attribute);  // 1..15

// One attribute's step in one frame: the level read back from the DAC goes up
// or down by one, turning at 63 and at the group's bottom. Returns the level
// to write; rising is the attribute's direction flag.
uint8_t StepLevel(uint8_t group, uint8_t level, bool& rising);

// Steps attributes 1 to 15 once a frame, 50 ms apart, until a key is
// available; leaves the key unread.
void CyclePalette();

extern "C" void LogoGlowMain();
