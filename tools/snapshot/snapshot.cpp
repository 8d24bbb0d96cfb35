/*
 * Converts a Snapshot to and from a flat file with no header or padding. Reader and writer must
 * handle the fields in the same order, and SnapshotFileSize must equal their sum, because the
 * length is the only thing checked on reading.
 */
#include "snapshot.h"

#include <fstream>
#include <iterator>
#include <vector>

std::optional<Snapshot> ReadSnapshotFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened yields no bytes and ends here too. The exact size keeps the
    // copies below within the buffer.
    if (bytes.size() != SnapshotFileSize)
        return std::nullopt;
    Snapshot s;
    auto at = bytes.begin();
    auto take = [&at](auto& field) {
        std::copy(at, at + field.size(), field.begin());
        at += field.size();
    };
    take(s.Text);
    take(s.Font);
    take(s.Dac);
    take(s.PaletteRegisters);
    // Four bytes remain, low byte first: 07h 20h becomes 2007h.
    s.CursorShape = uint16_t(at[0] | at[1] << 8);
    s.CursorPosition = uint16_t(at[2] | at[3] << 8);
    return s;
}

bool WriteSnapshotFile(const Snapshot& s, const std::string& path)
{
    std::vector<uint8_t> bytes;
    bytes.insert(bytes.end(), s.Text.begin(), s.Text.end());
    bytes.insert(bytes.end(), s.Font.begin(), s.Font.end());
    bytes.insert(bytes.end(), s.Dac.begin(), s.Dac.end());
    bytes.insert(bytes.end(), s.PaletteRegisters.begin(), s.PaletteRegisters.end());
    for (uint16_t word : {s.CursorShape, s.CursorPosition}) {
        bytes.push_back(uint8_t(word));
        bytes.push_back(uint8_t(word >> 8));
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}
