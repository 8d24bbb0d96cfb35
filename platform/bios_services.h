// The BIOS's vocabulary: its interrupts, the functions of the video, keyboard
// and system services in the form a caller loads AX with (function in AH,
// subfunction in AL), and the BIOS data area at 0040h where it keeps its
// state. The programs, the DOS test programs and the simulated BIOS all speak
// these names.
#pragma once

#include <stdint.h>

// Interrupts.
constexpr uint8_t KeyboardHardwareInterrupt = 0x09;  // IRQ 1: a key went down or up
constexpr uint8_t VideoInterrupt = 0x10;
constexpr uint8_t SystemInterrupt = 0x15;
constexpr uint8_t KeyboardInterrupt = 0x16;
constexpr uint8_t BreakInterrupt = 0x1B;  // raised by the keyboard interrupt on Ctrl-Break

// Video services (interrupt 10h).
constexpr uint16_t VideoSetMode = 0x0000;            // AL = mode (bit 7: keep the screen)
constexpr uint16_t VideoSetCursorShape = 0x0100;     // CX = shape
constexpr uint16_t VideoSetCursorPosition = 0x0200;  // BH = page, DH = row, DL = column (from 0)
constexpr uint16_t VideoReadCursor = 0x0300;         // BH = page; returns CX = shape, DX = position
constexpr uint16_t VideoScrollUp = 0x0600;           // AL = lines, BH = attribute, CX..DX = window
constexpr uint16_t VideoScrollDown = 0x0700;
constexpr uint16_t VideoReadCell = 0x0800;                 // BH = page; returns AL = character, AH = attribute
constexpr uint16_t VideoWriteCells = 0x0900;               // AL = character, BL = attribute, CX = count
constexpr uint16_t VideoWriteCharacters = 0x0A00;          // AL = character, CX = count, attributes kept
constexpr uint16_t VideoTeletype = 0x0E00;                 // AL = character, at the cursor, which moves on
constexpr uint16_t VideoGetMode = 0x0F00;                  // returns AL = mode (bit 7: memory kept), AH = columns, BH = page
constexpr uint16_t VideoPaletteServices = 0x1000;          // AL = one of the subfunctions below
constexpr uint16_t VideoSetPaletteRegister = 0x1000;       // BL = register, BH = value
constexpr uint16_t VideoSetOverscan = 0x1001;              // BH = value
constexpr uint16_t VideoSetPaletteRegisters = 0x1002;      // ES:DX = 17 bytes: palette 0-15, overscan
constexpr uint16_t VideoReadPaletteRegister = 0x1007;      // BL = register; returns BH = value
constexpr uint16_t VideoReadOverscan = 0x1008;             // returns BH = value
constexpr uint16_t VideoReadPaletteRegisters = 0x1009;     // ES:DX = 17 bytes: palette 0-15, overscan
constexpr uint16_t VideoFontServices = 0x1100;             // AL = one of the subfunctions below
constexpr uint16_t VideoLoadRomFont8x16 = 0x1104;          // BL = block: the ROM's 8x16 font into it
constexpr uint16_t VideoLoadRomFont8x16WithRows = 0x1114;  // the same, and rows and cell height from it
constexpr uint16_t VideoFontInformation = 0x1130;          // BH = font (6: 8x16); returns ES:BP, CX = bytes a glyph, DL = rows - 1
constexpr uint16_t VideoSetDacEntry = 0x1010;              // BX = entry, DH = red, CH = green, CL = blue
constexpr uint16_t VideoReadDacEntry = 0x1015;             // BX = entry; returns DH = red, CH = green, CL = blue
constexpr uint16_t VideoDisplayCombination = 0x1A00;       // returns AL = 1Ah if known, BL = active display
constexpr uint8_t DisplayCombinationKnown = 0x1A;
constexpr uint8_t DisplayVgaColour = 0x08;  // BL: a VGA with a colour display
constexpr uint8_t DisplayVgaMonochrome = 0x07;

constexpr uint8_t VideoModeGreyText80 = 0x02;        // 80 x 25 text, colour burst off
constexpr uint8_t VideoModeColourText80 = 0x03;      // 80 x 25 colour text
constexpr uint8_t VideoModeMonochromeText80 = 0x07;  // 80 x 25 monochrome text
constexpr uint8_t VideoModeMask = 0x7F;              // AL of VideoGetMode without the memory-kept bit
constexpr uint8_t VideoModeKeepScreen = 0x80;        // AL bit 7: the screen was not cleared
constexpr uint16_t CursorOffBit = 0x2000;            // shape bit 13 (CH bit 5): cursor not displayed

// Keyboard services (interrupt 16h).
constexpr uint16_t KeyboardRead = 0x0000;          // waits; returns AL = character, AH = scan code
constexpr uint16_t KeyboardPeek = 0x0100;          // zero flag clear when a key waits; it stays
constexpr uint16_t KeyboardShiftState = 0x0200;    // returns AL = shift and lock keys down
constexpr uint16_t KeyboardReadExtended = 0x1000;  // as KeyboardRead, with the keys of 101-key boards
constexpr uint16_t KeyboardPeekExtended = 0x1100;
constexpr uint16_t KeyboardShiftStateExtended = 0x1200;

// System services (interrupt 15h).
constexpr uint16_t SystemWait = 0x8600;  // CX:DX = microseconds of real time

// The BIOS data area.
constexpr uint16_t BiosDataSegment = 0x0040;
constexpr uint16_t BdaKeyboardHead = 0x1A;  // word: offset of the next key in the type-ahead buffer
constexpr uint16_t BdaKeyboardTail = 0x1C;  // word: where the next key goes; equal to the head when empty
constexpr uint16_t BdaVideoMode = 0x49;
constexpr uint16_t BdaColumns = 0x4A;          // word
constexpr uint16_t BdaPageSize = 0x4C;         // word, bytes
constexpr uint16_t BdaPageStart = 0x4E;        // word
constexpr uint16_t BdaCursorPositions = 0x50;  // 8 words, column low, row high
constexpr uint16_t BdaCursorShape = 0x60;      // word: end line low, start line high
constexpr uint16_t BdaActivePage = 0x62;
constexpr uint16_t BdaCrtcPort = 0x63;  // word
constexpr uint16_t BdaModeControl = 0x65;
constexpr uint16_t BdaPaletteSelect = 0x66;
constexpr uint16_t BdaTickCount = 0x6C;  // dword, 18.2 a second since midnight
constexpr uint16_t BdaMidnight = 0x70;
constexpr uint16_t BdaBreakFlag = 0x71;  // bit 7: Ctrl-Break pressed, until someone clears it
constexpr uint8_t BreakPressedBit = 0x80;
constexpr uint16_t BdaRowsMinusOne = 0x84;
constexpr uint16_t BdaCharacterHeight = 0x85;  // word
constexpr uint16_t BdaVideoControl = 0x87;     // bit 7: the last mode set kept the screen
constexpr uint16_t BdaVideoSwitches = 0x88;
constexpr uint16_t BdaVgaFlags = 0x89;
// 16 bytes that no BIOS uses, kept for programs to leave word for each other.
constexpr uint16_t BdaIntraApplicationArea = 0xF0;
