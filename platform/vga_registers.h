// The VGA colour adapter's vocabulary: ports, register indexes and their bits,
// unit by unit, each register with its bits under it. The programs and the
// simulated PC both speak these names; vga_indexed.h reaches the indexed ones.
#pragma once

#include <stdint.h>

// Processor windows into display memory.
constexpr uint16_t GraphicsWindowSegment = 0xA000;  // plane 2 in the character generator access state
constexpr uint16_t TextSegment = 0xB800;            // colour text page

// A text cell's attribute byte, as the attribute controller reads it in mode 3.
constexpr uint8_t AttributeForegroundBits = 0x0F;  // colour 0-15
constexpr uint8_t AttributeBackgroundBits = 0x70;  // colour 0-7
constexpr uint8_t AttributeBlinkBit = 0x80;        // blink, or a bright background if the mode control says so

// Sequencer: index at 3C4h, data at 3C5h.
constexpr uint16_t SequencerIndexPort = 0x3C4;
constexpr uint16_t SequencerDataPort = 0x3C5;
constexpr uint8_t SeqRegisterCount = 0x05;

constexpr uint8_t SeqReset = 0x00;
constexpr uint8_t SeqClockingMode = 0x01;

constexpr uint8_t SeqMapMask = 0x02;     // planes that processor writes reach, one bit each
constexpr uint8_t MapMaskPlane0 = 0x01;  //   character codes in text mode
constexpr uint8_t MapMaskPlane1 = 0x02;  //   attributes in text mode
constexpr uint8_t MapMaskPlane2 = 0x04;  //   the character generator

constexpr uint8_t SeqCharacterMapSelect = 0x03;

constexpr uint8_t SeqMemoryMode = 0x04;
constexpr uint8_t MemoryModeAlphanumeric = 0x01;    //   alphanumeric on the EGA; the VGA ignores it
                                                    //   (clear in its mode 3, set by the EGA's font access)
constexpr uint8_t MemoryModeExtendedMemory = 0x02;  //   more than 64 KB of display memory
constexpr uint8_t MemoryModeOddEvenOff = 0x04;      //   address planes byte by byte, not odd/even
constexpr uint8_t MemoryModeChain4 = 0x08;          //   four planes chained as one (256-colour modes)

// Graphics controller: index at 3CEh, data at 3CFh.
constexpr uint16_t GraphicsIndexPort = 0x3CE;
constexpr uint16_t GraphicsDataPort = 0x3CF;
constexpr uint8_t GfxRegisterCount = 0x09;

constexpr uint8_t GfxSetReset = 0x00;
constexpr uint8_t GfxEnableSetReset = 0x01;
constexpr uint8_t GfxColorCompare = 0x02;
constexpr uint8_t GfxDataRotate = 0x03;  // rotate count and logical operation

constexpr uint8_t GfxReadMapSelect = 0x04;  // the plane that processor reads come from, by number
constexpr uint8_t ReadMapPlane0 = 0x00;
constexpr uint8_t ReadMapPlane2 = 0x02;

constexpr uint8_t GfxGraphicsMode = 0x05;  // write mode 0 and read mode 0 are the zero values
constexpr uint8_t GraphicsModeWriteModeMask = 0x03;
constexpr uint8_t GraphicsModeReadMode1 = 0x08;    //   colour compare reads
constexpr uint8_t GraphicsModeHostOddEven = 0x10;  //   even addresses to plane 0, odd to plane 1

constexpr uint8_t GfxMiscellaneous = 0x06;
constexpr uint8_t MiscGraphicsMode = 0x01;         //   clear: alphanumeric mode
constexpr uint8_t MiscChainOddEven = 0x02;         //   address bit 0 picks the plane pair
constexpr uint8_t MiscMemoryMapMask = 0x0C;        //   processor window:
constexpr uint8_t MiscMemoryMapA0000 = 0x00;       //     A0000h-BFFFFh, 128 KB
constexpr uint8_t MiscMemoryMapA0000Small = 0x04;  //     A0000h-AFFFFh, 64 KB
constexpr uint8_t MiscMemoryMapB0000 = 0x08;       //     B0000h-B7FFFh, 32 KB
constexpr uint8_t MiscMemoryMapB8000 = 0x0C;       //     B8000h-BFFFFh, 32 KB

constexpr uint8_t GfxColorDontCare = 0x07;
constexpr uint8_t GfxBitMask = 0x08;

// Attribute controller: index and data through one flip-flop at 3C0h, which a
// read of input status 1 sets to index; reads at 3C1h.
constexpr uint16_t AttributePort = 0x3C0;
constexpr uint16_t AttributeReadPort = 0x3C1;
constexpr uint8_t AttrIndexMask = 0x1F;             // index byte: register number
constexpr uint8_t AttrPaletteAddressSource = 0x20;  // index byte: screen on, palette locked
constexpr uint8_t AttrRegisterCount = 0x15;

constexpr uint8_t AttrModeControl = 0x10;  // palette registers 00h-0Fh come before it
constexpr uint8_t AttrOverscan = 0x11;     // border colour
constexpr uint8_t AttrColorPlaneEnable = 0x12;
constexpr uint8_t AttrHorizontalPanning = 0x13;
constexpr uint8_t AttrColorSelect = 0x14;

// DAC: 256 entries of red, green and blue, 6 bits each.
constexpr uint16_t DacPixelMaskPort = 0x3C6;   // AND mask on every pixel's DAC index
constexpr uint16_t DacReadIndexPort = 0x3C7;   // write: DAC index for the next reads
constexpr uint16_t DacStatePort = 0x3C7;       // read: 0 after a write index, 3 after a read index
constexpr uint16_t DacWriteIndexPort = 0x3C8;  // DAC index for the next writes
constexpr uint16_t DacDataPort = 0x3C9;        // red, green, blue; index advances after blue

// CRT controller of the colour adapter: index at 3D4h, data at 3D5h.
constexpr uint16_t CrtcIndexPort = 0x3D4;
constexpr uint16_t CrtcDataPort = 0x3D5;
constexpr uint8_t CrtcCursorStart = 0x0A;    // first scan line of the text cursor in its cell (bits 0-4)
constexpr uint8_t CursorStartOffBit = 0x20;  //   cursor not displayed
constexpr uint8_t CrtcCursorEnd = 0x0B;      // last scan line (bits 0-4), skew (bits 5-6)

// Input status register 1 of the colour adapter (read only).
constexpr uint16_t InputStatus1Port = 0x3DA;
constexpr uint8_t DisplayDisabledBit = 0x01;  // not drawing (any blanking)
constexpr uint8_t VerticalRetraceBit = 0x08;  // vertical retrace in progress
