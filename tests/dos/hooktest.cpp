// HOOKTEST: what an INT 10h hook in front of the BIOS (LOADFONT's resident
// font) changes, one line on standard output each, for a run with the hook
// and one without to be compared.
//   HOOKTEST MODES FILE.FNT  for each mode set and ROM font load of a table:
//                            the BIOS mode after it, the sequencer's memory
//                            mode and the graphics controller's read map,
//                            graphics mode and miscellaneous register, and
//                            whether codes 33 to 255 in plane 2 are the
//                            file's glyphs (F=file) or else their sum; ends
//                            in mode 3
//   HOOKTEST REGS            for a few calls with every register set: all
//                            registers and the flags as the call returns them
//   HOOKTEST FREE            the largest block of memory that DOS can give
#include "platform/bios_services.h"
#include "console/command_line.h"
#include "tests/dos/dos_calls.h"
#include "platform/platform.h"
#include "console/print.h"
#include "fontformats/font_file_shape.h"
#include "platform/vga_indexed.h"
#include "platform/vga_registers.h"

static uint8_t FileGlyphs[FontFileBytes];
static uint8_t PlaneGlyphs[FontFileBytes];
static char Argument[WordCapacity + 1];

static void PrintHex(uint16_t value, uint16_t digits)
{
    char text[5];
    for (uint16_t i = 0; i < digits; ++i) {
        uint8_t nibble = (value >> ((digits - 1 - i) * 4)) & 0xF;
        text[i] = char(nibble < 10 ? '0' + nibble : 'A' + nibble - 10);
    }
    text[digits] = 0;
    Print(text);
}

static bool ReadFile(const char* name)
{
    Registers r = CallDos(DosOpen | DosAccessRead, 0, 0, name);
    if (!Succeeded(r))
        return false;
    uint16_t handle = r.AX;
    r = CallDos(DosRead, handle, FontFileBytes, FileGlyphs);
    bool read = Succeeded(r) && r.AX == FontFileBytes;
    CallDos(DosClose, handle);
    return read;
}

// Plane 2 through the registers here, not through vga/'s glyph access, which
// LOADFONT's own load goes through; every register read first and put back,
// as in STATEDMP.
static void ReadPlane2()
{
    DisableInterrupts();
    uint8_t memoryMode = ReadIndexed(SequencerIndexPort, SeqMemoryMode);
    uint8_t readMap = ReadIndexed(GraphicsIndexPort, GfxReadMapSelect);
    uint8_t graphicsMode = ReadIndexed(GraphicsIndexPort, GfxGraphicsMode);
    uint8_t miscellaneous = ReadIndexed(GraphicsIndexPort, GfxMiscellaneous);
    WriteIndexed(SequencerIndexPort, SeqMemoryMode,
                 MemoryModeAlphanumeric | MemoryModeExtendedMemory | MemoryModeOddEvenOff);
    WriteIndexed(GraphicsIndexPort, GfxReadMapSelect, ReadMapPlane2);
    WriteIndexed(GraphicsIndexPort, GfxGraphicsMode, 0);
    WriteIndexed(GraphicsIndexPort, GfxMiscellaneous, MiscMemoryMapA0000);
    for (uint16_t code = 33; code <= 255; ++code)
        CopyFromFar(PlaneGlyphs + (code - 33) * 16, GraphicsWindowSegment, uint16_t(code * 32), 16);
    WriteIndexed(SequencerIndexPort, SeqMemoryMode, memoryMode);
    WriteIndexed(GraphicsIndexPort, GfxReadMapSelect, readMap);
    WriteIndexed(GraphicsIndexPort, GfxGraphicsMode, graphicsMode);
    WriteIndexed(GraphicsIndexPort, GfxMiscellaneous, miscellaneous);
    EnableInterrupts();
}

static void Video(uint16_t ax, uint16_t bx)
{
    Registers r{};
    r.AX = ax;
    r.BX = bx;
    CallInterrupt(VideoInterrupt, r);
}

// A mode set, then a ROM font load when AX is given.
struct Step {
    uint8_t Mode;
    uint16_t FontAx;
    uint8_t FontBl;
};
static const Step Steps[] = {
    {0x00, 0, 0},
    {0x01, 0, 0},
    {0x02, 0, 0},
    {0x03, 0, 0},
    {0x07, 0, 0},
    {0x83, 0, 0},
    {0x03, 0x1114, 0},
    {0x03, 0x1104, 1},
    {0x12, 0, 0},
    {0x12, 0x1104, 0},
    {0x12, 0x1114, 0},
    {0x03, 0x1104, 0},
};

static void Modes()
{
    for (const Step& step : Steps) {
        Video(VideoSetMode | step.Mode, 0);
        if (step.FontAx != 0)
            Video(step.FontAx, step.FontBl);
        uint8_t mode = PeekByte(BiosDataSegment, BdaVideoMode);
        uint8_t memoryMode = ReadIndexed(SequencerIndexPort, SeqMemoryMode);
        uint8_t readMap = ReadIndexed(GraphicsIndexPort, GfxReadMapSelect);
        uint8_t graphicsMode = ReadIndexed(GraphicsIndexPort, GfxGraphicsMode);
        uint8_t miscellaneous = ReadIndexed(GraphicsIndexPort, GfxMiscellaneous);
        ReadPlane2();
        bool file = true;
        uint16_t sum = 0;
        for (uint16_t i = 0; i < FontFileBytes; ++i) {
            file = file && PlaneGlyphs[i] == FileGlyphs[i];
            sum = uint16_t(sum + PlaneGlyphs[i]);
        }
        // The mode stays what the step set, until all lines are written.
        Print("mode ");
        PrintHex(step.Mode, 2);
        Print(" AX=");
        PrintHex(step.FontAx, 4);
        Print(" BL=");
        PrintHex(step.FontBl, 2);
        Print(": M=");
        PrintHex(mode, 2);
        Print(" S4=");
        PrintHex(memoryMode, 2);
        Print(" G4=");
        PrintHex(readMap, 2);
        Print(" G5=");
        PrintHex(graphicsMode, 2);
        Print(" G6=");
        PrintHex(miscellaneous, 2);
        Print(" F=");
        if (file)
            Print("file");
        else
            PrintHex(sum, 4);
        PrintLineEnd();
    }
    Video(VideoSetMode | VideoModeColourText80, 0);
}

// Functions that a font hook passes on, and the two it answers, in mode 3.
static const uint16_t Calls[][2] = {
    {VideoGetMode, 0},
    {VideoReadCursor, 0},
    {VideoFontInformation, 0x0600},
    {VideoDisplayCombination, 0},
    {VideoReadCell, 0},
    {VideoReadOverscan, 0},
    {VideoSetMode | 0x83, 0},
    {VideoLoadRomFont8x16, 0},
    {VideoLoadRomFont8x16, 1},
    {VideoSetCursorShape, 0x0607},
};

// DS and ES as "own" when they are the program's segment, which differs
// from run to run with the memory that a resident program takes.
static void PrintRegisters(const Registers& r, uint16_t own)
{
    const uint16_t values[] = {r.AX, r.BX, r.CX, r.DX, r.BP, r.SI, r.DI, r.DS, r.ES, r.Flags};
    for (uint16_t i = 0; i < sizeof values / sizeof values[0]; ++i) {
        Print(" ");
        if ((i == 7 || i == 8) && values[i] == own)
            Print("own");
        else
            PrintHex(values[i], 4);
    }
}

static void Regs()
{
    FarAddress own = AddressOf(FileGlyphs);
    static const uint16_t FlagSets[] = {0, 0x08D5};
    for (uint16_t flags : FlagSets) {
        for (const auto& call : Calls) {
            Registers r{};
            r.AX = call[0];
            r.BX = call[1];
            r.CX = call[0] == VideoSetCursorShape ? call[1] : 0x1357;
            r.DX = 0x2468;
            r.BP = 0x9ABC;
            r.SI = 0x1234;
            r.DI = 0x5678;
            r.DS = own.Segment;
            r.ES = own.Segment;
            r.Flags = flags;
            CallInterrupt(VideoInterrupt, r);
            PrintHex(call[0], 4);
            Print(":");
            // The status flags only: the others are the program's own.
            r.Flags &= 0x08D5;
            PrintRegisters(r, own.Segment);
            PrintLineEnd();
        }
    }
}

// DOS gives a .COM all of its memory: the program's block is cut to its
// 64 KB segment (the stack is at its top) before the question.
static void Free()
{
    Registers cut{};
    cut.AX = DosResizeMemory;
    cut.BX = 0x1000;
    cut.ES = ProgramSegment();
    CallInterrupt(DosInterrupt, cut);
    Registers r = CallDos(DosAllocateMemory, 0xFFFF);
    Print("largest free block: ");
    PrintNumber(r.BX);
    Print(" paragraphs");
    PrintLineEnd();
}

extern "C" void HookTestMain()
{
    uint16_t at = 0;
    if (!NextWord(at, Argument))
        ExitProgram(2);
    if (Argument[0] == 'M') {
        if (!NextWord(at, Argument) || !ReadFile(Argument))
            ExitProgram(2);
        Modes();
    } else if (Argument[0] == 'R') {
        Regs();
    } else {
        Free();
    }
    ExitProgram(0);
}
