#include "tests/e2e/fidelity.h"

#include <algorithm>

#include "tests/e2e/machine.h"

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
