// The snapshot file form, the adapter state of a screen as bytes: the state
// dump writes it in DOS, the host tools read it and the simulated PC gives
// the same fields. The parts in order, words little-endian.
#pragma once

#include <stdint.h>

constexpr uint16_t SnapshotTextBytes = 80 * 25 * 2;  // B800h:0000, character then attribute
constexpr uint16_t SnapshotFontBytes = 256 * 32;     // plane 2, 32 bytes a character slot
constexpr uint16_t SnapshotDacBytes = 256 * 3;       // red, green, blue (0..63) of each entry
constexpr uint16_t SnapshotPaletteBytes = 17;        // palette registers 0-15, then overscan
constexpr uint16_t SnapshotCursorBytes = 4;          // INT 10h function 03h: CX shape, DX position
constexpr uint16_t SnapshotLinesBytes = 2;           // CRT controller: cursor end (0Bh), cursor start (0Ah)
constexpr uint16_t SnapshotFileBytes = SnapshotTextBytes + SnapshotFontBytes + SnapshotDacBytes +
                                       SnapshotPaletteBytes + SnapshotCursorBytes + SnapshotLinesBytes;
