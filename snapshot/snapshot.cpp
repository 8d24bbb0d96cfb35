/*
 * Loads a whole dump into memory and slices it in file order; the one size check also rejects a
 * missing file, which reads as empty.
 */
#include "snapshot/snapshot.h"

#include <fstream>
#include <iterator>
#include <vector>

std::optional<Snapshot> ReadSnapshotFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != SnapshotFileBytes)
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
    s.CursorShape = uint16_t(at[0] | at[1] << 8);
    s.CursorPosition = uint16_t(at[2] | at[3] << 8);
    // The low byte comes first: bytes 0E 0D here give 0x0D0E.
    s.CursorLines = uint16_t(at[4] | at[5] << 8);
    return s;
}
