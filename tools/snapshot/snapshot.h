// What a screen and its adapter hold, in one place: the text page, the 256
// character slots of plane 2, the DAC, the palette registers and the cursor.
// The simulated PC takes it from its state; the DOS dump tool writes the same
// bytes to a file after a program has run in DOSBox.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct Snapshot {
    std::array<uint8_t, 4000> Text{};       // B800h:0000, character then attribute, 80 x 25
    std::array<uint8_t, 256 * 32> Font{};   // plane 2, 32 bytes a character slot
    std::array<uint8_t, 768> Dac{};         // 256 entries of red, green, blue (0..63)
    std::array<uint8_t, 17> PaletteRegisters{};
    uint16_t CursorShape = 0;               // CX of INT 10h function 03h
    uint16_t CursorPosition = 0;            // DX of INT 10h function 03h: row in DH, column in DL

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

// The file form: the fields above in order, words little-endian, 12981 bytes.
constexpr std::size_t SnapshotFileSize = 4000 + 256 * 32 + 768 + 17 + 2 + 2;

std::optional<Snapshot> ReadSnapshotFile(const std::string& path);
