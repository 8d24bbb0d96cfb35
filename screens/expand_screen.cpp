#include "screens/expand_screen.h"

#include "platform/vga_registers.h"

namespace {

constexpr uint16_t RowCells = 80;
// The decoder keeps every cell inside one 80 x 25 page from the destination
// on: the rows below it are other text pages or no memory at all. Positions
// stop at the page's end, so a stream of any length cannot run them over.
constexpr uint16_t PageCells = 80 * 25;

constexpr uint8_t LastForeground = 15;
constexpr uint8_t LastBackground = 23;
constexpr uint8_t NewRow = 24;
constexpr uint8_t BlankRun = 25;
constexpr uint8_t CharacterRun = 26;
constexpr uint8_t ToggleBlink = 27;
constexpr uint8_t FirstCharacter = 32;

uint16_t CellAddress(FarAddress destination, uint16_t position)
{
    return uint16_t(destination.Offset + position * 2);
}

// Writes count copies of one cell from position on, dropping those past the
// page, and gives the position after them.
uint16_t PutRun(FarAddress destination, uint16_t position, uint16_t cell, uint16_t count)
{
    if (count > PageCells - position)
        count = PageCells - position;
    if (count > 0)
        FillWords(destination.Segment, CellAddress(destination, position), cell, count);
    return position + count;
}

}  // namespace

void ExpandScreen(const uint8_t* source, FarAddress destination, uint16_t length)
{
    uint8_t attribute = 0;
    uint16_t position = 0;  // cells from the destination, at most PageCells
    uint16_t rowStart = 0;
    uint16_t remaining = length;
    while (remaining > 0) {
        const uint8_t code = *source++;
        --remaining;
        if (code <= LastForeground) {
            attribute = uint8_t((attribute & ~AttributeForegroundBits) | code);
        } else if (code <= LastBackground) {
            attribute = uint8_t((attribute & ~AttributeBackgroundBits) | (code - 16) << 4);
        } else if (code == NewRow) {
            if (rowStart < PageCells)
                rowStart += RowCells;
            position = rowStart;
        } else if (code == BlankRun || code == CharacterRun) {
            // A run whose operands the length cuts off ends the stream unwritten.
            const uint16_t operands = code == BlankRun ? 1 : 2;
            if (remaining < operands)
                return;
            remaining -= operands;
            const uint16_t count = uint16_t(*source++) + 1;
            const uint8_t character = code == BlankRun ? ' ' : *source++;
            position = PutRun(destination, position, uint16_t(attribute << 8 | character), count);
        } else if (code == ToggleBlink) {
            attribute ^= AttributeBlinkBit;
        } else if (code >= FirstCharacter && position < PageCells) {  // 28 to 31 do nothing
            PokeWord(destination.Segment, CellAddress(destination, position), uint16_t(attribute << 8 | code));
            ++position;
        }
    }
}
