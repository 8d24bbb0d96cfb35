#include "platform/sim/bios.h"

#include "platform/bios_services.h"
#include "platform/sim/pc.h"
#include "platform/sim/sim_error.h"
#include "platform/vga_registers.h"

namespace sim {

constexpr uint16_t TextCursorShape = 0x0607;  // lines 6 and 7 of the 8-line cursor the BIOS is told
constexpr uint16_t BlankCell = 0x0720;        // a space in light grey on black
constexpr uint64_t TicksPerDay = 0x1800B0;
constexpr uint64_t TimerHz = 1193182;  // the timer's input clock; it counts 65536 a tick
constexpr uint16_t TextPageSize = 0x1000;

// The data area is reached by its linear address, segment times 16 plus offset, directly in
// conventional memory.
uint8_t Bios::Bda(uint16_t offset) const { return pc_.Conventional()[BiosDataSegment * 16 + offset]; }

void Bios::SetBda(uint16_t offset, uint8_t value) { pc_.Conventional()[BiosDataSegment * 16 + offset] = value; }

// Words lie low byte first, as the processor stores them, so a program's own word access to the
// data area agrees with this one.
uint16_t Bios::BdaWord(uint16_t offset) const { return uint16_t(Bda(offset) | Bda(offset + 1) << 8); }

void Bios::SetBdaWord(uint16_t offset, uint16_t value)
{
    SetBda(offset, uint8_t(value));
    SetBda(offset + 1, uint8_t(value >> 8));
}

// The font must be stored before SetMode, which loads it into the display.
void Bios::PowerOn(const Font8x16& font)
{
    font_ = font;
    SetBda(BdaVideoSwitches, 0x09);  // VGA with a colour display
    SetBda(BdaVgaFlags, 0x11);       // 400 scan lines, palette loading on
    SetMode(VideoModeColourText80);
}

// A mode set puts every unit into the text state, loads the standard colours
// and the font, homes the cursor and (unless told to keep it) blanks the page.
void Bios::SetMode(uint8_t al)
{
    uint8_t mode = al & ~VideoModeKeepScreen;
    // Mode 2 differs from mode 3 only on a composite colour display.
    if (mode != VideoModeColourText80 && mode != VideoModeGreyText80)
        Fail("video mode " + Hex(mode, 2) + " is not modelled (only 80 x 25 text, modes 2 and 3)");
    pc_.sequencer.PowerOn();
    pc_.graphics.PowerOn();
    pc_.attributes.PowerOn();
    pc_.dac.PowerOn();
    pc_.crtc.PowerOn();
    pc_.WriteFontBlock(font_);
    if (!(al & VideoModeKeepScreen)) {
        // Through the text-state window at B8000h: 16 K cells, 32 KB.
        for (uint32_t cell = 0; cell < 0x4000; ++cell) {
            pc_.video.Write(0xB8000 + cell * 2, uint8_t(BlankCell));
            pc_.video.Write(0xB8000 + cell * 2 + 1, uint8_t(BlankCell >> 8));
        }
    }
    SetBda(BdaVideoMode, mode);
    SetBdaWord(BdaColumns, TextColumns);
    SetBdaWord(BdaPageSize, TextPageSize);
    SetBdaWord(BdaPageStart, 0);
    for (int page = 0; page < 8; ++page)
        SetBdaWord(BdaCursorPositions + page * 2, 0);
    SetBdaWord(BdaCursorShape, TextCursorShape);
    SetBda(BdaActivePage, 0);
    SetBdaWord(BdaCrtcPort, 0x3D4);
    SetBda(BdaModeControl, 0x29);
    SetBda(BdaPaletteSelect, 0x30);
    SetBda(BdaRowsMinusOne, TextRows - 1);
    SetBdaWord(BdaCharacterHeight, 16);
    SetBda(BdaVideoControl, uint8_t(0x60 | (al & VideoModeKeepScreen)));
}

// Function 01h keeps the shape it is given (what function 03h returns) and
// puts scan lines into the CRT controller. While cursor emulation is on (bit
// 0 of 0040:0087h clear, as after a mode set), lines of an 8-line cell are
// taken to the 16-line cell as the SeaBIOS VGA BIOS does (measured on QEMU):
// a cursor of two neighbouring lines becomes the two lines at the same place
// from the bottom, any other start and end line n becomes line 2n + 1. So
// 0607h, which a mode set leaves in the BIOS data area although it puts
// 0Dh/0Eh into the controller, becomes 0Eh/0Fh. A shape with a line of 8 or
// more, or with the off bit, goes in as it is.
uint16_t Bios::EmulatedCursorLines(uint16_t shape) const
{
    uint8_t start = uint8_t(shape >> 8), end = uint8_t(shape);
    if ((Bda(BdaVideoControl) & 0x01) || start >= 0x20 || end >= 8 || Bda(BdaCharacterHeight) <= 8)
        return shape;
    int height = Bda(BdaCharacterHeight);
    if (end == start + 1)
        start = uint8_t((end + 1) * height / 8 - 2);
    else
        start = uint8_t((start + 1) * height / 8 - 1);
    end = uint8_t((end + 1) * height / 8 - 1);
    return uint16_t(start << 8 | end);
}

uint8_t Bios::VideoMode() const { return Bda(BdaVideoMode); }

uint16_t Bios::CursorShape() const { return BdaWord(BdaCursorShape); }

uint16_t Bios::CursorPosition(int page) const { return BdaWord(BdaCursorPositions + page * 2); }

// The row goes into the high byte and the column into the low one: row 24, column 5 is stored as
// 1805h.
void Bios::SetCursor(int page, int row, int column)
{
    SetBdaWord(BdaCursorPositions + page * 2, uint16_t(row << 8 | column));
}

// The callers work with the cursor of page 0 and with offsets that have no page start in them, so
// another page would silently hit the wrong cells.
void Bios::CheckPage(uint8_t page, const char* function) const
{
    if (page != 0)
        Fail(std::string("INT 10h function ") + function + " on display page " + std::to_string(page) +
             " is not modelled");
}

// A cell takes two bytes, the character and then its attribute. The last one, row 24, column 79,
// is at (24 * 80 + 79) * 2 = 3998.
uint16_t Bios::CellOffset(int row, int column) const { return uint16_t((row * TextColumns + column) * 2); }

// Moves the cells of a window, corners included, and fills the freed rows with spaces in the given
// attribute. Corners past the screen are pulled in to its edge, and a window that is then empty
// changes nothing.
void Bios::Scroll(int lines, bool up, uint8_t attribute, int top, int left, int bottom, int right)
{
    if (bottom >= TextRows)
        bottom = TextRows - 1;
    if (right >= TextColumns)
        right = TextColumns - 1;
    if (top > bottom || left > right)
        return;
    int height = bottom - top + 1;
    // Zero lines means clear the window, as does a count above its height; both become a scroll by
    // the full height, which leaves no source row inside.
    if (lines == 0 || lines > height)
        lines = height;
    // Rows are handled from the side the text moves towards, so a row is read before it is
    // overwritten. Scrolling rows 0 to 24 up by one copies row 1 to 0 first and ends with row 24,
    // whose source, 25, lies outside and gives blanks.
    for (int i = 0; i < height; ++i) {
        int row = up ? top + i : bottom - i;
        int from = up ? row + lines : row - lines;
        bool blank = up ? from > bottom : from < top;
        for (int column = left; column <= right; ++column) {
            uint16_t cell = blank ? uint16_t(attribute << 8 | ' ')
                                  : pc_.ReadWord(TextSegment, CellOffset(from, column));
            pc_.WriteWord(TextSegment, CellOffset(row, column), cell);
        }
    }
}

// Writes at the cursor of page 0 and moves it on. Backspace, line feed and carriage return only
// move the cursor: backspace erases nothing and stops at column 0.
void Bios::Teletype(uint8_t character)
{
    uint16_t position = CursorPosition(0);
    int row = position >> 8, column = position & 0xFF;
    switch (character) {
    case 0x07: return;  // the bell sounds; the screen stays as it is
    case 0x08:
        if (column > 0)
            --column;
        break;
    case 0x0A: ++row; break;
    case 0x0D: column = 0; break;
    default:
        // Only the character byte is written, so the cell keeps its colours.
        pc_.WriteByte(TextSegment, CellOffset(row, column), character);
        if (++column == TextColumns) {
            column = 0;
            ++row;
        }
    }
    if (row == TextRows) {
        // The new bottom line takes the attribute found at the cursor.
        row = TextRows - 1;
        // The attribute has to be read before Scroll blanks that row. After a character at row 24,
        // column 79 the cursor has wrapped, so it comes from column 0 of row 24.
        uint8_t attribute = pc_.ReadByte(TextSegment, uint16_t(CellOffset(row, column) + 1));
        Scroll(1, true, attribute, 0, 0, TextRows - 1, TextColumns - 1);
    }
    SetCursor(0, row, column);
}

void Bios::Palette(Registers& r)
{
    uint8_t bl = uint8_t(r.BX), bh = uint8_t(r.BX >> 8);
    auto& attributes = pc_.attributes;
    switch (r.AX) {
    case VideoSetPaletteRegister:
        // Numbers from 16 up are the controller's mode, border and other registers, which this
        // service must not reach.
        if (bl >= 16)
            Fail("INT 10h AX=1000h with palette register " + Hex(bl, 2));
        // SetRegister stores a value as given, unlike the port write, so the cut to six bits is
        // made here.
        attributes.SetRegister(bl, bh & 0x3F);
        return;
    case VideoSetOverscan: attributes.SetRegister(AttrOverscan, bh); return;
    case VideoSetPaletteRegisters:
        // The table at ES:DX has 17 bytes, 16 palette values and then the border colour, which
        // keeps all eight bits.
        for (int i = 0; i < 17; ++i) {
            uint8_t value = pc_.ReadByte(r.ES, uint16_t(r.DX + i));
            attributes.SetRegister(i < 16 ? uint8_t(i) : AttrOverscan, i < 16 ? value & 0x3F : value);
        }
        return;
    case VideoReadPaletteRegister:
        if (bl >= 16)
            Fail("INT 10h AX=1007h with palette register " + Hex(bl, 2));
        r.BX = uint16_t(attributes.Register(bl) << 8 | bl);
        return;
    case VideoReadOverscan: r.BX = uint16_t(attributes.Register(AttrOverscan) << 8 | bl); return;
    case VideoReadPaletteRegisters: {
        auto registers = attributes.PaletteRegisters();
        for (int i = 0; i < 17; ++i)
            pc_.WriteByte(r.ES, uint16_t(r.DX + i), registers[i]);
        return;
    }
    case VideoSetDacEntry:
        // Red comes in DH, green in CH and blue in CL; Dac::Set drops the top two bits of each.
        pc_.dac.Set(uint8_t(r.BX), {uint8_t(r.DX >> 8), uint8_t(r.CX >> 8), uint8_t(r.CX)});
        return;
    case VideoReadDacEntry: {
        const auto& e = pc_.dac.At(uint8_t(r.BX));
        // Red returns in DH while DL keeps the caller's value.
        r.DX = uint16_t(e[0] << 8 | (r.DX & 0xFF));
        r.CX = uint16_t(e[1] << 8 | e[2]);
        return;
    }
    }
    Fail("INT 10h AX=" + Hex(r.AX, 4) + " is not modelled");
}

void Bios::Video(Registers& r)
{
    uint8_t ah = uint8_t(r.AX >> 8), al = uint8_t(r.AX), bh = uint8_t(r.BX >> 8);
    uint16_t function = r.AX & FunctionBits;
    switch (function) {
    case VideoSetMode: SetMode(al); return;
    case VideoSetCursorShape:
        SetBdaWord(BdaCursorShape, r.CX);
        pc_.crtc.SetCursorLines(EmulatedCursorLines(r.CX));
        return;
    case VideoSetCursorPosition:
        if (bh >= 8)
            Fail("INT 10h function 02h on display page " + std::to_string(bh));
        SetBdaWord(BdaCursorPositions + bh * 2, r.DX);
        return;
    case VideoReadCursor:
        if (bh >= 8)
            Fail("INT 10h function 03h on display page " + std::to_string(bh));
        r.CX = CursorShape();
        r.DX = CursorPosition(bh);
        return;
    case VideoScrollUp:
    case VideoScrollDown:
        Scroll(al, function == VideoScrollUp, bh, r.CX >> 8, r.CX & 0xFF, r.DX >> 8, r.DX & 0xFF);
        return;
    case VideoReadCell: {
        CheckPage(bh, "08h");
        uint16_t p = CursorPosition(0);
        r.AX = pc_.ReadWord(TextSegment, CellOffset(p >> 8, p & 0xFF));
        return;
    }
    case VideoWriteCells:
    case VideoWriteCharacters: {
        CheckPage(bh, function == VideoWriteCells ? "09h" : "0Ah");
        uint16_t p = CursorPosition(0);
        uint16_t at = CellOffset(p >> 8, p & 0xFF);
        for (uint16_t i = 0; i < r.CX && at < TextColumns * TextRows * 2; ++i, at += 2) {
            pc_.WriteByte(TextSegment, at, al);
            if (function == VideoWriteCells)
                pc_.WriteByte(TextSegment, uint16_t(at + 1), uint8_t(r.BX));
        }
        return;
    }
    case VideoTeletype:
        CheckPage(bh, "0Eh");
        Teletype(al);
        return;
    case VideoGetMode:
        r.AX = uint16_t(Bda(BdaColumns) << 8 | Bda(BdaVideoMode) | (Bda(BdaVideoControl) & VideoModeKeepScreen));
        r.BX = uint16_t(Bda(BdaActivePage) << 8 | (r.BX & 0xFF));
        return;
    case VideoPaletteServices: Palette(r); return;
    case VideoFontServices:
        // The ROM's 8x16 font into block BL; the second also sets the rows
        // and the cell height from it, which are those of mode 3 already.
        if ((r.AX != VideoLoadRomFont8x16 && r.AX != VideoLoadRomFont8x16WithRows) || uint8_t(r.BX) > 7)
            Fail("INT 10h AX=" + Hex(r.AX, 4) + " BL=" + Hex(uint8_t(r.BX), 2) + " is not modelled");
        pc_.WriteFontBlock(font_, uint8_t(r.BX));
        return;
    case VideoDisplayCombination:
        if (r.AX != VideoDisplayCombination)
            Fail("INT 10h AX=" + Hex(r.AX, 4) + " is not modelled");
        r.AX = DisplayCombinationKnown;
        r.BX = DisplayVgaColour;  // and no second display
        return;
    }
    Fail("INT 10h function " + Hex(ah, 2) + " (AX=" + Hex(r.AX, 4) + ") is not modelled");
}

void Bios::Keyboard(Registers& r)
{
    uint8_t ah = uint8_t(r.AX >> 8);
    uint16_t function = r.AX & FunctionBits;
    switch (function) {
    case KeyboardRead:
    case KeyboardReadExtended:
        // The service name goes along with the request, so that the keyboard knows which call is
        // waiting.
        r.AX = pc_.keyboard.WaitForKey(function == KeyboardRead ? "INT 16h function 00h" : "INT 16h function 10h").Word();
        return;
    case KeyboardPeek:
    case KeyboardPeekExtended:
        // Zero flag clear means a key is there and AX holds it; with the flag set AX is left as it
        // was.
        if (auto key = pc_.keyboard.PollKey(function == KeyboardPeek ? "INT 16h function 01h" : "INT 16h function 11h")) {
            r.AX = key->Word();
            r.Flags &= ~ZeroFlag;
        } else {
            r.Flags |= ZeroFlag;
        }
        return;
    case KeyboardShiftState:
    case KeyboardShiftStateExtended:
        // The plain service returns AL 0 with AH unchanged, the extended one clears all of AX.
        r.AX = function == KeyboardShiftState ? function : 0;  // no shift or lock key is down
        return;
    }
    Fail("INT 16h function " + Hex(ah, 2) + " is not modelled");
}

void Bios::System(Registers& r)
{
    if ((r.AX & FunctionBits) != SystemWait)
        Fail("INT 15h function " + Hex(uint8_t(r.AX >> 8), 2) + " is not modelled");
    // CX is the high half: 000Fh:4240h is 1,000,000 microseconds, one second. The product below is
    // taken in 64 bits because nanoseconds soon outgrow 32.
    uint32_t microseconds = uint32_t(r.CX) << 16 | r.DX;
    pc_.Spend(uint64_t(microseconds) * Microsecond);
    r.Flags &= ~CarryFlag;
}

uint64_t Bios::NextTick() const
{
    uint64_t ticks = uint64_t((unsigned __int128)pc_.clock.Now() * TimerHz / (65536ull * Second));
    return uint64_t(((unsigned __int128)(ticks + 1) * 65536 * Second + TimerHz - 1) / TimerHz);
}

// The timer interrupt counts 1193182 / 65536 ticks a second; the count at
// 0040:006Ch goes back to zero at midnight and says so at 0040:0070h.
void Bios::UpdateTicks()
{
    uint64_t now = pc_.clock.Now();
    // This makes frequent calls cheap: nothing is computed until the next tick is due, about 54.9
    // ms after the last.
    if (now < nextTick_)
        return;
    // Ticks are counted from power-on, not added up call by call, so rounding never accumulates.
    // The product would overflow 64 bits after about 4.3 hours, hence the 128-bit step.
    uint64_t ticks = uint64_t((unsigned __int128)now * TimerHz / (65536ull * Second));
    // Rounded up to the first nanosecond at which the division above yields ticks + 1.
    nextTick_ = uint64_t(((unsigned __int128)(ticks + 1) * 65536 * Second + TimerHz - 1) / TimerHz);
    uint64_t count = uint64_t(BdaWord(BdaTickCount)) | uint64_t(BdaWord(BdaTickCount + 2)) << 16;
    // Only the new ticks are added to the count in memory, so a count that a program has stored
    // there goes on from its value.
    count += ticks - ticksSeen_;
    ticksSeen_ = ticks;
    if (count >= TicksPerDay) {
        count %= TicksPerDay;
        SetBda(BdaMidnight, 1);
    }
    SetBdaWord(BdaTickCount, uint16_t(count));
    SetBdaWord(BdaTickCount + 2, uint16_t(count >> 16));
}

}  // namespace sim
