// STATEDMP FILE: writes what the screen and its adapter hold to FILE, in the
// snapshot file form (snapshot_format.h): the text page, the 256 character
// slots of plane 2 (32 bytes each), the 256 DAC entries, the 16 palette
// registers and the overscan register, the cursor shape and position, the
// cursor's scan lines in the CRT controller. Run
// before and after a program in DOSBox, it shows what the program left.
// Every adapter register it changes it reads first and puts back, so a
// second dump sees the same adapter.
#include "platform/bios_services.h"
#include "tests/dos/dos_calls.h"
#include "platform/platform.h"
#include "snapshot/snapshot_format.h"
#include "platform/vga_indexed.h"
#include "platform/vga_registers.h"

static uint8_t Dump[SnapshotFileBytes];
static char FileName[128];

static void ReadFont(uint8_t* font)
{
    DisableInterrupts();
    uint8_t memoryMode = ReadIndexed(SequencerIndexPort, SeqMemoryMode);
    uint8_t readMap = ReadIndexed(GraphicsIndexPort, GfxReadMapSelect);
    uint8_t graphicsMode = ReadIndexed(GraphicsIndexPort, GfxGraphicsMode);
    uint8_t miscellaneous = ReadIndexed(GraphicsIndexPort, GfxMiscellaneous);
    // Plane 2 alone, byte by byte at A000h: odd/even off on both sides, the
    // read map on plane 2, the window at A0000h; still alphanumeric.
    WriteIndexed(SequencerIndexPort, SeqMemoryMode,
                 MemoryModeAlphanumeric | MemoryModeExtendedMemory | MemoryModeOddEvenOff);
    WriteIndexed(GraphicsIndexPort, GfxReadMapSelect, ReadMapPlane2);
    WriteIndexed(GraphicsIndexPort, GfxGraphicsMode, 0);
    WriteIndexed(GraphicsIndexPort, GfxMiscellaneous, MiscMemoryMapA0000);
    CopyFromFar(font, GraphicsWindowSegment, 0, SnapshotFontBytes);
    WriteIndexed(SequencerIndexPort, SeqMemoryMode, memoryMode);
    WriteIndexed(GraphicsIndexPort, GfxReadMapSelect, readMap);
    WriteIndexed(GraphicsIndexPort, GfxGraphicsMode, graphicsMode);
    WriteIndexed(GraphicsIndexPort, GfxMiscellaneous, miscellaneous);
    EnableInterrupts();
}

static void ReadDac(uint8_t* dac)
{
    OutPort8(DacReadIndexPort, 0);
    for (uint16_t i = 0; i < SnapshotDacBytes; ++i)
        dac[i] = InPort8(DacDataPort);
}

static void ReadAttributePalette(uint8_t* registers)
{
    Registers r{};
    r.AX = VideoReadPaletteRegisters;
    FarAddress to = AddressOf(registers);
    r.ES = to.Segment;
    r.DX = to.Offset;
    CallInterrupt(VideoInterrupt, r);
}

// The shape as the BIOS keeps it, then the scan lines in the CRT controller,
// which the BIOS's cursor emulation may have made of it otherwise.
static void ReadCursor(uint8_t* words)
{
    Registers r{};
    r.AX = VideoReadCursor;
    CallInterrupt(VideoInterrupt, r);
    words[0] = uint8_t(r.CX);
    words[1] = uint8_t(r.CX >> 8);
    words[2] = uint8_t(r.DX);
    words[3] = uint8_t(r.DX >> 8);
    words[4] = ReadIndexed(CrtcIndexPort, CrtcCursorEnd);
    words[5] = ReadIndexed(CrtcIndexPort, CrtcCursorStart);
}

// The first word of the command tail, zero-terminated.
static bool TakeFileName()
{
    uint16_t segment = AddressOf(FileName).Segment;
    uint8_t length = PeekByte(segment, CommandTail);
    uint16_t at = 0;
    uint16_t n = 0;
    while (at < length && PeekByte(segment, CommandTail + 1 + at) == ' ')
        ++at;
    while (at < length && n + 1 < int(sizeof FileName)) {
        char c = char(PeekByte(segment, CommandTail + 1 + at++));
        if (c == ' ' || c == '\r')
            break;
        FileName[n++] = c;
    }
    FileName[n] = 0;
    return n > 0;
}

extern "C" void StateDumpMain()
{
    if (!TakeFileName())
        ExitProgram(2);
    uint8_t* at = Dump;
    CopyFromFar(at, TextSegment, 0, SnapshotTextBytes);
    at += SnapshotTextBytes;
    ReadFont(at);
    at += SnapshotFontBytes;
    ReadDac(at);
    at += SnapshotDacBytes;
    ReadAttributePalette(at);
    at += SnapshotPaletteBytes;
    ReadCursor(at);
    ExitProgram(WriteWholeFile(FileName, Dump, SnapshotFileBytes) ? 0 : 1);
}
