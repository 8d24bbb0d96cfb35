// The attribute controller's 16 palette registers and the overscan register,
// read through the BIOS.
#pragma once

#include <stdint.h>

constexpr uint16_t PaletteRegisterCount = 17;

void ReadPaletteRegisters(uint8_t* registers);  // 17 bytes
