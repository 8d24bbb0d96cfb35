// What a screen and its adapter hold, in one place: the text page, the 256
// character slots of plane 2, the DAC, the palette registers and the cursor.
// The simulated PC takes it from its state; the DOS dump tool writes the same
// bytes to a file after a program has run in DOSBox.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "snapshot/snapshot_format.h"

struct Snapshot {
    std::array<uint8_t, SnapshotTextBytes> Text{};
    std::array<uint8_t, SnapshotFontBytes> Font{};
    std::array<uint8_t, SnapshotDacBytes> Dac{};
    std::array<uint8_t, SnapshotPaletteBytes> PaletteRegisters{};
    uint16_t CursorShape = 0;     // CX of INT 10h function 03h
    uint16_t CursorPosition = 0;  // DX of INT 10h function 03h: row in DH, column in DL
    uint16_t CursorLines = 0;     // CRT controller registers 0Ah (high byte) and 0Bh: the lines shown

    uint8_t Character(int column, int row) const { return Text[((row - 1) * 80 + column - 1) * 2]; }
    uint8_t Attribute(int column, int row) const { return Text[((row - 1) * 80 + column - 1) * 2 + 1]; }
    // The characters of a row, columns from and to included.
    std::string RowText(int row, int from = 1, int to = 80) const
    {
        std::string text;
        for (int column = from; column <= to; ++column)
            text += char(Character(column, row));
        return text;
    }
    bool operator==(const Snapshot&) const = default;
};

// The file form (snapshot_format.h); nothing when the file is missing or not
// SnapshotFileBytes long.
std::optional<Snapshot> ReadSnapshotFile(const std::string& path);
