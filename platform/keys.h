// The keyboard's vocabulary as the BIOS keyboard services give a key: the
// character code in AL and the scan code in AH. A key without a character
// (an arrow, a function key, Shift-Tab) has character 0 and is known by its
// scan code alone. The console, the programs and the simulated keyboard all
// speak these names.
#pragma once

#include <stdint.h>

// Character codes.
constexpr uint8_t CharCtrlA = 0x01;
constexpr uint8_t CharCtrlD = 0x04;
constexpr uint8_t CharCtrlF = 0x06;
constexpr uint8_t CharBackspace = 0x08;
constexpr uint8_t CharTab = 0x09;
constexpr uint8_t CharEnter = 0x0D;  // carriage return
constexpr uint8_t CharCtrlS = 0x13;
constexpr uint8_t CharEscape = 0x1B;
constexpr uint8_t CharSpace = 0x20;           // the first printable character
constexpr uint8_t CharExtendedPrefix = 0xE0;  // the grey keys of 101-key boards, in the extended services

// Scan codes.
constexpr uint8_t ScanEscape = 0x01;
constexpr uint8_t ScanBackspace = 0x0E;
constexpr uint8_t ScanTab = 0x0F;  // Tab, and Shift-Tab with character 0
constexpr uint8_t ScanEnter = 0x1C;
constexpr uint8_t ScanSpace = 0x39;
constexpr uint8_t ScanF1 = 0x3B;  // F2 to F10 follow in order
constexpr uint8_t ScanHome = 0x47;
constexpr uint8_t ScanUp = 0x48;
constexpr uint8_t ScanPageUp = 0x49;
constexpr uint8_t ScanLeft = 0x4B;
constexpr uint8_t ScanRight = 0x4D;
constexpr uint8_t ScanEnd = 0x4F;
constexpr uint8_t ScanDown = 0x50;
constexpr uint8_t ScanPageDown = 0x51;
constexpr uint8_t ScanInsert = 0x52;
constexpr uint8_t ScanDelete = 0x53;
