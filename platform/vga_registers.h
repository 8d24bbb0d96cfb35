// The VGA colour adapter's vocabulary: ports, register indexes and the bits the
// programs use. The programs and the simulated PC both speak these names.
#pragma once

#include <stdint.h>

constexpr uint16_t SequencerIndexPort = 0x3C4;        // sequencer index; data at 3C5h
constexpr uint16_t SequencerDataPort = 0x3C5;
constexpr uint16_t GraphicsIndexPort = 0x3CE;         // graphics controller index; data at 3CFh
constexpr uint16_t GraphicsDataPort = 0x3CF;
constexpr uint16_t AttributePort = 0x3C0;             // attribute controller index/data flip-flop
constexpr uint16_t AttributeReadPort = 0x3C1;
constexpr uint16_t DacReadIndexPort = 0x3C7;          // DAC index for the next reads
constexpr uint16_t DacWriteIndexPort = 0x3C8;         // DAC index for the next writes
constexpr uint16_t DacDataPort = 0x3C9;               // red, green, blue; index advances after blue
constexpr uint16_t InputStatus1Port = 0x3DA;          // colour adapter's input status register 1

constexpr uint8_t VerticalRetraceBit = 0x08;          // input status 1: vertical retrace in progress

// Sequencer registers.
constexpr uint8_t SeqMapMask = 0x02;                  // planes that processor writes reach
constexpr uint8_t SeqMemoryMode = 0x04;               // extended memory, odd/even, chain-4

// Graphics controller registers.
constexpr uint8_t GfxReadMapSelect = 0x04;            // plane that processor reads come from
constexpr uint8_t GfxGraphicsMode = 0x05;             // write/read mode, host odd/even
constexpr uint8_t GfxMiscellaneous = 0x06;            // alphanumeric, chain odd/even, memory map

constexpr uint16_t GraphicsWindowSegment = 0xA000;    // plane 2 in the character generator access state
constexpr uint16_t TextSegment = 0xB800;              // colour text page
