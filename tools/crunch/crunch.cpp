#include "tools/crunch/crunch.h"

#include <stdexcept>
#include <string>

namespace {

constexpr std::size_t RowCells = 80;
constexpr std::size_t PageRows = 25;
constexpr std::size_t LongestRun = 256;  // a count byte n covers n + 1 cells

constexpr uint8_t NewRow = 24;
constexpr uint8_t BlankRun = 25;
constexpr uint8_t CharacterRun = 26;
constexpr uint8_t ToggleBlink = 27;
constexpr uint8_t Blank = 32;

class Encoder {
public:
    void SetAttribute(uint8_t wanted)
    {
        if (!started_ || (wanted & 0x0F) != (attribute_ & 0x0F))
            out_.push_back(wanted & 0x0F);
        if (!started_ || (wanted & 0x70) != (attribute_ & 0x70))
            out_.push_back(uint8_t(16 + ((wanted >> 4) & 0x07)));
        // No started_ test here: blink is off when the decoder starts, so the first cell needs a
        // toggle only if its bit 7 is set.
        if ((wanted & 0x80) != (attribute_ & 0x80))
            out_.push_back(ToggleBlink);
        attribute_ = wanted;
        started_ = true;
    }

    void Row(const ImageRow& row)
    {
        std::size_t i = 0;
        while (i < row.size()) {
            const ScreenCell cell = row[i];
            std::size_t same = 1;
            // The cap keeps same - 1 within the count byte; equal cells beyond 256 are looked at
            // afresh.
            while (i + same < row.size() && same < LongestRun && row[i + same] == cell)
                ++same;
            SetAttribute(cell.Attribute);
            // A blank run takes 2 bytes, a character run 3, a single character 1;
            // a run is taken only where it is strictly shorter.
            if (cell.Character == Blank && same >= 3) {
                // A first row of 80 blanks in attribute 7 gives 7, 16, 25, 79 and then 24.
                out_.insert(out_.end(), {BlankRun, uint8_t(same - 1)});
                i += same;
            } else if (cell.Character < 32 || same >= 4) {
                out_.insert(out_.end(), {CharacterRun, uint8_t(same - 1), cell.Character});
                i += same;
            } else {
                out_.push_back(cell.Character);
                ++i;
            }
        }
        out_.push_back(NewRow);
    }

    std::vector<uint8_t> Take() { return std::move(out_); }

private:
    std::vector<uint8_t> out_;
    uint8_t attribute_ = 0;  // the decoder starts from attribute 0
    bool started_ = false;
};

}  // namespace

std::vector<uint8_t> CrunchScreen(const std::vector<ImageRow>& rows)
{
    Encoder encoder;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() > RowCells)
            throw std::invalid_argument("row " + std::to_string(r + 1) + " has more than 80 cells");
        if (r >= PageRows && !rows[r].empty())
            throw std::invalid_argument("row " + std::to_string(r + 1) + " lies below the page");
        encoder.Row(rows[r]);
    }
    return encoder.Take();
}
