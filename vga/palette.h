// Whole-palette transfer between memory and the DAC, and the fades that hide a
// change of screen.
#pragma once

#include <stdint.h>

constexpr uint16_t PaletteSize = 768;  // 256 entries of red, green, blue

extern uint8_t SavedPalette[PaletteSize];
extern void (*WritePalette)(const uint8_t* palette);

void ReadPalette(uint8_t* palette);
void WritePaletteString(const uint8_t* palette);
void WritePaletteLoop(const uint8_t* palette);
bool Is286OrLater();
void InitPalette();
void FadeOut();
void FadeIn();

// One fade step over all 768 components: every non-zero one down by 1, or
// every one that differs from the target up by 1.
void FadeOutStep(uint8_t* palette);
void FadeInStep(uint8_t* palette, const uint8_t* target);
