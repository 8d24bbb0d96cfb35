// One DAC entry at a time, straight through the DAC ports.
#pragma once

#include <stdint.h>

void GetDacEntry(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);
void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
