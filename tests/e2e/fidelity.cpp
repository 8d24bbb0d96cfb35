#include "tests/e2e/fidelity.h"

#include <algorithm>

#include "tests/e2e/machine.h"

namespace {

// The states between FROM and TO, which differ in their DAC alone (none
// otherwise): the entries in the order of the palette registers that name
// them, then any others by number.
std::vector<Snapshot> PartlyWrittenPalettes(const Snapshot& from, const Snapshot& to)
{
    Snapshot sameDac = to;
    sameDac.Dac = from.Dac;
    if (!(sameDac == from))
        return {};
    std::vector<size_t> order;
    for (int attribute = 0; attribute < 16; ++attribute)
        order.push_back(from.PaletteRegisters[attribute]);
    for (size_t entry = 0; entry < SnapshotDacBytes / 3; ++entry)
        order.push_back(entry);
    std::vector<Snapshot> between;
    Snapshot state = from;
    for (size_t entry : order) {
        if (state == to)
            break;
        if (std::equal(&state.Dac[entry * 3], &state.Dac[entry * 3 + 3], &to.Dac[entry * 3]))
            continue;
        if (state != from)
            between.push_back(state);
        std::copy_n(&to.Dac[entry * 3], 3, &state.Dac[entry * 3]);
    }
    return between;
}

}  // namespace

Press Character(char c)
{
    return {XKeyName(c), sim::Keys::ForCharacter(uint8_t(c))};
}

std::vector<Press> Typed(const std::string& text)
{
    std::vector<Press> presses;
    for (char c : text)
        presses.push_back(Character(c));
    return presses;
}

std::vector<Press> TypedLine(const std::string& text)
{
    std::vector<Press> presses = Typed(text);
    presses.push_back(Presses::Enter);
    return presses;
}

void SetUpLike(sim::Pc& pc, const Snapshot& state)
{
    std::copy(state.Font.begin(), state.Font.end(), pc.video.PlaneAt(2).begin());
    for (int i = 0; i < 256; ++i)
        pc.dac.Set(uint8_t(i), {state.Dac[i * 3], state.Dac[i * 3 + 1], state.Dac[i * 3 + 2]});
    for (uint8_t i = 0; i < 17; ++i)
        pc.attributes.SetRegister(i, state.PaletteRegisters[i]);
    for (uint16_t i = 0; i < state.Text.size(); ++i)
        pc.WriteByte(0xB800, i, state.Text[i]);
    Registers shape{};
    shape.AX = 0x0100;
    shape.CX = state.CursorShape;
    pc.CallInterrupt(0x10, shape);
    pc.crtc.SetCursorLines(state.CursorLines);  // what the PC's BIOS made of the shape
    Registers position{};
    position.AX = 0x0200;
    position.DX = state.CursorPosition;
    pc.CallInterrupt(0x10, position);
    pc.trace.Clear();
}

Picture Render(const Snapshot& state, CellWidth cells)
{
    Screenshot shot = RenderScreen(state, cells);
    return Picture{shot.Width, shot.Height, std::move(shot.Rgb), "", {}};
}

std::vector<PixelMask> CursorMask(const Snapshot& state, CellWidth cells)
{
    int dots = cells == CellWidth::NineDots ? 9 : 8;
    if (state.CursorShape & 0x2000)
        return {};
    int row = state.CursorPosition >> 8;
    int column = state.CursorPosition & 0xFF;
    // The BIOS may give the shape in the lines of an 8-line cell and scale
    // it to the 16-line cell, so the mask runs from the start line as given
    // to the bottom of the cell, which covers either reading.
    int first = std::min((state.CursorShape >> 8) & 0x1F, 15);
    return {PixelMask{column * dots, row * 16 + first, dots, 16 - first}};
}

std::optional<PartlyWrittenFrame> FindPartlyWrittenFrame(const std::vector<Snapshot>& frames, size_t closest,
                                                         const std::function<bool(const Snapshot&)>& shows)
{
    for (size_t f = closest ? closest - 1 : 0; f <= closest && f + 1 < frames.size(); ++f)
        for (Snapshot& between : PartlyWrittenPalettes(frames[f], frames[f + 1]))
            if (shows(between))
                return PartlyWrittenFrame{f, std::move(between)};
    return std::nullopt;
}
