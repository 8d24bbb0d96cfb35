// PLATTEST.COM: runs the real-mode backend against a PC that we did not write
// and reports each check on standard output, one line each.
//   PLATTEST        the checks; exit code = number of failed checks; leaves
//                   the break watch on, so ExitProgram must unhook it
//   PLATTEST BREAK  raises the BIOS break interrupt itself and ends with 255
//                   the way a Ctrl-Break does
//   PLATTEST CBREAK the same through the console: its next write ends the
//                   program with 255
//   PLATTEST AFTER  run after the others: the break vectors, as the next
//                   program finds them, and whether .bss came up zero
#include "platform/bios_services.h"
#include "console/console.h"
#include "tests/dos/dos_calls.h"
#include "platform/platform.h"
#include "platform/vga_indexed.h"
#include "platform/vga_registers.h"

#include <stddef.h>

// Every check exercises one part of the platform or console code, compares the result with known
// values and hands the outcome to Check, which writes a line and counts failures in Failures. The
// report goes out through DOS calls, so it can still be read when the console being tested is
// broken. Checks that borrow a vector, DAC entries, the cursor shape or a glyph put them back
// themselves. The order counts at both ends: Sentinel must be looked at before Exit fills it, and
// the console check comes last because it leaves the break watch on. A word in the command tail
// selects a short run that skips the checks.
constexpr uint8_t TestInterrupt = 0x60;  // one of the vectors left to user programs

// Dirtied before every exit; a run that finds it non-zero got no clean .bss.
uint8_t Sentinel[64];
// Nothing sets this to zero in code, so the count relies on the start-up clearing .bss. Its
// address also serves as a known object in the program's data segment.
uint16_t Failures;

// The 8x16 "A" of the VGA font.
constexpr uint8_t GlyphA[16] = {0, 0, 16, 56, 108, 198, 198, 254, 198, 198, 198, 198, 0, 0, 0, 0};

// ---- output through DOS -------------------------------------------------

static uint16_t Length(const char* text)
{
    // The terminator is not counted: "AFTER" gives 5.
    uint16_t n = 0;
    while (text[n] != 0) {
        ++n;
    }
    return n;
}

// DOS takes the length in CX, so the terminating zero is never sent.
static void Write(const char* text)
{
    CallDos(DosWrite, StandardOutput, Length(text), text);
}

// Four digits with leading zeros, filled from the right because the lowest nibble comes off first:
// 0x1B gives "001B".
static void WriteHex(uint16_t value)
{
    char text[5];
    // The index is signed because the loop ends when it drops to -1.
    for (int i = 3; i >= 0; --i) {
        text[i] = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    }
    text[4] = 0;
    Write(text);
}

static void Check(const char* name, bool passed)
{
    Write(name);
    Write(passed ? ": ok\r\n" : ": FAIL\r\n");
    if (!passed) {
        ++Failures;
    }
}

// A count of 0 compares as equal. The loop is written out here since memcmp is itself one of the
// things checked.
static bool Same(const void* a, const void* b, uint16_t count)
{
    const uint8_t* x = static_cast<const uint8_t*>(a);
    const uint8_t* y = static_cast<const uint8_t*>(b);
    for (uint16_t i = 0; i < count; ++i) {
        if (x[i] != y[i]) {
            return false;
        }
    }
    return true;
}

static uint16_t CurrentFlags()
{
    uint16_t flags;
    // Without volatile the compiler could merge two of these reads into one, and the readings
    // before and after EnableInterrupts would be the same.
    asm volatile("pushfw\n\tpopw %0"
                 : "=r"(flags));
    return flags;
}

// Bit 9 of the flags register: set while the processor accepts maskable interrupts.
constexpr uint16_t InterruptFlag = 0x0200;

// Its own vector calls, not the platform's: the break watch under test sets
// the vectors through those.
static FarAddress GetVector(uint8_t number)
{
    // The function is in AH and the vector number in AL; DOS answers in ES:BX.
    Registers r = CallDos(DosGetVector | number);
    return FarAddress{r.ES, r.BX};
}

// The block is filled by hand because CallDos can only point DS:DX at data of this program, while
// a saved handler may lie in any segment, such as the BIOS.
static void SetVector(uint8_t number, FarAddress handler)
{
    Registers r{};
    r.AX = DosSetVector | number;
    r.DS = handler.Segment;
    r.DX = handler.Offset;
    CallInterrupt(DosInterrupt, r);
}

// Compares the pair, not the physical address: 0040:0010 and 0041:0000 name the same byte but
// count as different. That suits a vector that must be put back exactly as it was.
static bool SameVector(FarAddress a, FarAddress b)
{
    return a.Segment == b.Segment && a.Offset == b.Offset;
}

static void WriteVector(const char* label, FarAddress vector)
{
    Write(label);
    WriteHex(vector.Segment);
    Write(":");
    WriteHex(vector.Offset);
}

// Passes no judgement. The line is written at the start of a full run and by AFTER, so the two can
// be compared.
static void WriteBreakVectors()
{
    WriteVector("vectors: 1B=", GetVector(BreakInterrupt));
    WriteVector(" 23=", GetVector(DosBreakInterrupt));
    WriteVector(" 24=", GetVector(DosCriticalErrorInterrupt));
    Write("\r\n");
}

static bool SentinelClear()
{
    for (uint8_t byte : Sentinel) {
        if (byte != 0) {
            return false;
        }
    }
    return true;
}

[[noreturn]] static void Exit(uint8_t code)
{
    // DOS does not clear memory between programs, so a later run loaded at the same place finds
    // these bytes unless its start-up zeroes .bss.
    for (uint8_t& byte : Sentinel) {
        byte = 0xFF;
    }
    ExitProgram(code);
}

// ---- the checks ---------------------------------------------------------

// Adds one to every register, DS and ES included, and flips the carry flag
// that IRET will restore.
asm(R"(
    .section .text.RegisterStepHandler, "ax"
RegisterStepHandler:
    pushw %bp
    movw %sp, %bp
    xorw $1, 6(%bp)
    popw %bp
    pushw %ax
    movw %ds, %ax
    incw %ax
    movw %ax, %ds
    movw %es, %ax
    incw %ax
    movw %ax, %es
    popw %ax
    incw %ax
    incw %bx
    incw %cx
    incw %dx
    incw %bp
    incw %si
    incw %di
    iretw
)");
// Declared as data because only its address is needed; it ends in IRET and must be entered by an
// interrupt. After its PUSH BP the stack holds BP at 0, IP at 2, CS at 4 and the flags at 6, so
// the XOR hits the saved flags. The INCs change only the live flags, which IRET then replaces.
extern "C" char RegisterStepHandler[];

static void CheckRegisterBlock()
{
    FarAddress saved = GetVector(TestInterrupt);
    SetVector(TestInterrupt, AddressOf(RegisterStepHandler));
    // A different value in each register makes a swapped pair show up. The flags 00C1h are sign,
    // zero and carry; the handler's flip leaves 00C0h. The mask 08D5h used below keeps the six
    // status flags: overflow, sign, zero, auxiliary, parity and carry.
    Registers r{0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888, 0x9999, 0x00C1};
    CallInterrupt(TestInterrupt, r);
    // Put back before anything is reported, so the borrowed vector is restored whatever the
    // result.
    SetVector(TestInterrupt, saved);
    Check("register block: all nine registers in and out",
          r.AX == 0x1112 && r.BX == 0x2223 && r.CX == 0x3334 && r.DX == 0x4445 &&
              r.BP == 0x5556 && r.SI == 0x6667 && r.DI == 0x7778 && r.DS == 0x8889 &&
              r.ES == 0x999A);
    // In: carry, zero and sign set; the handler flips carry.
    Check("register block: status flags in and out", (r.Flags & 0x08D5) == 0x00C0);
    // The block went in with this bit clear, so the call must not take the interrupt flag from it.
    Check("register block: interrupts stay enabled", (r.Flags & InterruptFlag) != 0);
}

static void CheckProcessor()
{
    // An 8086 stores SP already lowered by two, a 286 or later the value from before the push.
    Check("PUSH SP keeps the value", PushSpKeepsValue());
    DisableInterrupts();
    // Both readings are kept and reported only after interrupts are on again, because Check calls
    // DOS.
    bool off = (CurrentFlags() & InterruptFlag) == 0;
    EnableInterrupts();
    bool on = (CurrentFlags() & InterruptFlag) != 0;
    Check("interrupt flag off and on", off && on);
}

static const char DataName[] = "DATA.BIN";
static const char MissingName[] = "MISSING.BIN";

static void CheckFiles()
{
    // Holds every byte value once, CR, LF and 1Ah included, so any text translation on the way to
    // the file or back would show.
    uint8_t data[256];
    for (uint16_t i = 0; i < 256; ++i) {
        data[i] = static_cast<uint8_t>(i);
    }
    Check("DOS file: create, write, close", WriteWholeFile(DataName, data, sizeof data));

    Registers r = CallDos(DosOpen | DosAccessReadWrite, 0, 0, DataName);
    bool opened = Succeeded(r);
    uint16_t handle = r.AX;
    // One byte longer than the file should be: asking for 257 and getting 256 proves that nothing
    // extra was written.
    uint8_t back[sizeof data + 1] = {};
    r = CallDos(DosRead, handle, sizeof back, back);
    bool read = Succeeded(r) && r.AX == sizeof data && Same(back, data, sizeof data);
    r = CallDos(DosClose, handle);
    Check("DOS file: open, read back, close", opened && read && Succeeded(r));

    r = CallDos(DosOpen | DosAccessRead, 0, 0, MissingName);
    // With carry set, AX holds the DOS error code; 2 is file not found.
    Check("DOS file: a missing file sets carry, error 2", !Succeeded(r) && r.AX == 2);
}

static void CheckBiosFont()
{
    Registers r{};
    r.AX = VideoFontInformation;
    r.BX = 0x0600;  // the 8x16 font
    CallInterrupt(VideoInterrupt, r);
    uint8_t glyph[16];
    // ES:BP points at the font table, 16 bytes to a character, so the A starts 65 * 16 = 1040
    // bytes in.
    CopyFromFar(glyph, r.ES, static_cast<uint16_t>(r.BP + 'A' * 16), sizeof glyph);
    // CX is the height of a character and DL the number of rows less one, so this expects a screen
    // of 25 rows.
    Check("BIOS font: ES:BP, CX and DL come back", r.CX == 16 && (r.DX & 0xFF) == 24);
    Check("BIOS font: far copy of the A", Same(glyph, GlyphA, sizeof glyph));
}

// In text mode plane 2 holds the glyphs and is hidden from the processor. These settings show it
// as plain consecutive bytes at A000h: the map mask directs writes, the read map reads. Screen
// memory is out of reach until CloseCharacterGenerator, so nothing may be printed in between.
static void OpenCharacterGenerator()
{
    WriteIndexed(SequencerIndexPort, SeqMapMask, MapMaskPlane2);
    WriteIndexed(SequencerIndexPort, SeqMemoryMode, MemoryModeAlphanumeric | MemoryModeExtendedMemory | MemoryModeOddEvenOff);
    WriteIndexed(GraphicsIndexPort, GfxReadMapSelect, ReadMapPlane2);
    WriteIndexed(GraphicsIndexPort, GfxGraphicsMode, 0);
    WriteIndexed(GraphicsIndexPort, GfxMiscellaneous, MiscMemoryMapA0000);
}

// Writes the fixed values of a colour text mode rather than saved ones, so the checks must run in
// such a mode.
static void CloseCharacterGenerator()
{
    WriteIndexed(SequencerIndexPort, SeqMapMask, MapMaskPlane0 | MapMaskPlane1);
    WriteIndexed(SequencerIndexPort, SeqMemoryMode, MemoryModeAlphanumeric | MemoryModeExtendedMemory);
    WriteIndexed(GraphicsIndexPort, GfxReadMapSelect, ReadMapPlane0);
    WriteIndexed(GraphicsIndexPort, GfxGraphicsMode, GraphicsModeHostOddEven);
    WriteIndexed(GraphicsIndexPort, GfxMiscellaneous, MiscMemoryMapB8000 | MiscChainOddEven);
}

static void CheckCharacterGenerator()
{
    // Each character has 32 bytes in plane 2.
    constexpr uint16_t offsetOfA = 'A' * 32;
    uint8_t glyph[16];
    uint8_t inverted[16];
    uint8_t back[16];
    // An interrupt handler that wrote to the screen while the planes are switched would miss the
    // text memory.
    DisableInterrupts();
    OpenCharacterGenerator();
    for (uint16_t i = 0; i < 16; ++i) {
        // The A lies at 65 * 32 = 2080; only the first 16 of its 32 bytes are used by an 8x16
        // font.
        glyph[i] = PeekByte(GraphicsWindowSegment, offsetOfA + i);
        // The inverse differs from the font in every bit, so a write that did not arrive cannot
        // pass for one that did.
        inverted[i] = static_cast<uint8_t>(~glyph[i]);
    }
    CopyToFar(GraphicsWindowSegment, offsetOfA, inverted, sizeof inverted);
    CopyFromFar(back, GraphicsWindowSegment, offsetOfA, sizeof back);
    // The font gets its A back while plane 2 is still open.
    CopyToFar(GraphicsWindowSegment, offsetOfA, glyph, sizeof glyph);
    CloseCharacterGenerator();
    EnableInterrupts();
    Check("plane 2: the A of the font", Same(glyph, GlyphA, sizeof glyph));
    Check("plane 2: written inverted and read back", Same(back, inverted, sizeof back));
}

static void CheckPorts()
{
    DisableInterrupts();
    // A word written to the index port puts its low byte in the index register and its high byte
    // in the data port next to it. The byte reads and the word read that follow must both see that
    // pair.
    OutPort16(GraphicsIndexPort, ReadMapPlane2 << 8 | GfxReadMapSelect);
    uint8_t index = InPort8(GraphicsIndexPort);
    uint8_t value = InPort8(GraphicsDataPort);
    uint16_t both = InPort16(GraphicsIndexPort);
    // Text mode reads from plane 0, so the read map goes back there before interrupts are enabled.
    OutPort16(GraphicsIndexPort, ReadMapPlane0 << 8 | GfxReadMapSelect);
    EnableInterrupts();
    Check("16-bit port write and read", index == GfxReadMapSelect && value == ReadMapPlane2 &&
                                            both == (ReadMapPlane2 << 8 | GfxReadMapSelect));
}

// The count is in bytes, three to an entry in the order red, green, blue. The DAC moves on to the
// next entry by itself, so 6 bytes from index 200 cover entries 200 and 201.
static void ReadDac(uint8_t index, uint8_t* colours, uint16_t count)
{
    OutPort8(DacReadIndexPort, index);
    for (uint16_t i = 0; i < count; ++i) {
        colours[i] = InPort8(DacDataPort);
    }
}

static void CheckDac()
{
    uint8_t blue[3];
    ReadDac(1, blue, 3);
    // Holds for the default palette; the components run from 0 to 63.
    Check("DAC: entry 1 is blue", blue[0] == 0 && blue[1] == 0 && blue[2] == 42);

    uint8_t saved[6];
    ReadDac(200, saved, 6);
    // All values are below 64, since the DAC keeps six bits per component and larger ones would
    // not read back the same.
    constexpr uint8_t colours[6] = {1, 2, 3, 60, 50, 40};
    OutPort8(DacWriteIndexPort, 200);
    OutPortString8(DacDataPort, colours, sizeof colours);
    uint8_t back[6];
    ReadDac(200, back, 6);
    OutPort8(DacWriteIndexPort, 200);
    OutPortString8(DacDataPort, saved, sizeof saved);
    Check("DAC: string output of two entries", Same(back, colours, sizeof back));
}

// CH is the first scan line of the cursor and CL the last.
static uint16_t ReadCursorShape()
{
    Registers r{};
    r.AX = VideoReadCursor;
    CallInterrupt(VideoInterrupt, r);
    return r.CX;
}

static void SetCursorShape(uint16_t shape)
{
    Registers r{};
    r.AX = VideoSetCursorShape;
    r.CX = shape;
    CallInterrupt(VideoInterrupt, r);
}

static void CheckCursorShape()
{
    uint16_t saved = ReadCursorShape();
    SetCursorShape(0x0B0C);
    uint16_t shape = ReadCursorShape();
    // The BIOS keeps the shape in its data area too, so the word there has to agree with what the
    // call returns.
    uint16_t kept = PeekWord(BiosDataSegment, BdaCursorShape);
    SetCursorShape(saved);
    Check("BIOS cursor shape set and read", shape == 0x0B0C && kept == 0x0B0C);
}

static void CheckTextMemory()
{
    // Page 1 of the text memory, out of sight in mode 3.
    constexpr uint16_t page = 0x1000;
    // The low byte, at the even address, is the character and the high byte its attribute: 41h and
    // 1Eh. The next cell is written a byte at a time, attribute first, and must read as 4F42h.
    PokeWord(TextSegment, page, 0x1E41);
    PokeByte(TextSegment, page + 3, 0x4F);
    PokeByte(TextSegment, page + 2, 0x42);
    Check("text memory: poke and peek", PeekWord(TextSegment, page) == 0x1E41 &&
                                            PeekByte(TextSegment, page + 1) == 0x1E &&
                                            PeekWord(TextSegment, page + 2) == 0x4F42);

    // A marker just behind the area: 12 words end at page + 23, so page + 22 must be filled and
    // page + 24 must stay 1234h.
    PokeWord(TextSegment, page + 24, 0x1234);
    FillWords(TextSegment, page, 0x0720, 12);
    bool filled = PeekWord(TextSegment, page + 22) == 0x0720 && PeekWord(TextSegment, page + 24) == 0x1234;
    for (uint16_t i = 0; i < 8; ++i) {
        PokeWord(TextSegment, page + 2 * i, static_cast<uint16_t>(0x0100 + i));
    }
    Check("text memory: fill words", filled);

    // Words 0..7 = 0100h..0107h. Up by two words over themselves, then back.
    MoveWords(TextSegment, page + 4, page, 8);
    // A plain copy from low to high would overwrite words 2 and 3 before reading them and give
    // 0100h, 0101h, 0100h, 0101h and so on.
    bool up = true;
    for (uint16_t i = 0; i < 8; ++i) {
        up = up && PeekWord(TextSegment, page + 4 + 2 * i) == 0x0100 + i;
    }
    MoveWords(TextSegment, page, page + 4, 8);
    bool down = true;
    for (uint16_t i = 0; i < 8; ++i) {
        down = down && PeekWord(TextSegment, page + 2 * i) == 0x0100 + i;
    }
    Check("text memory: overlapping moves both ways", up && down);
}

static void CheckAddressOf()
{
    uint16_t ds;
    // DS is read straight from the register, so the check does not lean on the platform code it
    // tests.
    asm("movw %%ds, %0"
        : "=r"(ds));
    FarAddress where = AddressOf(&Failures);
    Check("AddressOf gives DS and the offset",
          where.Segment == ds && where.Offset == reinterpret_cast<uintptr_t>(&Failures));
}

// The runtime's own block operations, called through pointers that the
// compiler cannot see through, so that it cannot expand them inline.
extern "C" {
void* memcpy(void* to, const void* from, size_t count);
void* memmove(void* to, const void* from, size_t count);
void* memset(void* to, int value, size_t count);
int memcmp(const void* a, const void* b, size_t count);
}
void* (*volatile Memcpy)(void*, const void*, size_t) = memcpy;
void* (*volatile Memmove)(void*, const void*, size_t) = memmove;
void* (*volatile Memset)(void*, int, size_t) = memset;
int (*volatile Memcmp)(const void*, const void*, size_t) = memcmp;

static void CheckBlockOperations()
{
    uint8_t bytes[16];
    // The return value is checked as well: these functions must give back their destination.
    bool set = Memset(bytes, 0x5A, sizeof bytes) == bytes && bytes[0] == 0x5A && bytes[15] == 0x5A;
    for (uint8_t i = 0; i < 16; ++i) {
        bytes[i] = i;
    }
    Memmove(bytes + 2, bytes, 8);  // upwards over itself
    // Bytes 0 to 7 now lie at 2 to 9; bytes 1 and 10, just outside, are unchanged.
    bool up = bytes[1] == 1 && bytes[2] == 0 && bytes[9] == 7 && bytes[10] == 10;
    Memmove(bytes, bytes + 2, 8);  // downwards over itself
    // Byte 8 is outside the second move and still holds the 6 that the first one put there.
    bool down = bytes[0] == 0 && bytes[7] == 7 && bytes[8] == 6;
    uint8_t copy[16];
    bool copied = Memcpy(copy, bytes, sizeof copy) == copy && Same(copy, bytes, sizeof copy);
    // 200 against 5 also shows that bytes compare as unsigned; taken as signed, 200 would be -56
    // and the order would turn round.
    copy[5] = 200;
    bool compared = Memcmp(copy, bytes, sizeof copy) > 0 && Memcmp(bytes, copy, sizeof copy) < 0 &&
                    Memcmp(bytes, bytes, sizeof bytes) == 0;
    Check("memset, memmove, memcpy, memcmp", set && up && down && copied && compared);
}

static void CheckBreakWatch()
{
    // Read before the watch starts, for the comparison after StopBreakWatch.
    FarAddress bios = GetVector(BreakInterrupt);
    FarAddress dos = GetVector(DosBreakInterrupt);
    FarAddress critical = GetVector(DosCriticalErrorInterrupt);
    StartBreakWatch();
    FarAddress hooked = GetVector(BreakInterrupt);
    // A .COM program has code and data in one segment, so its handlers must show the segment of
    // its data.
    uint16_t ours = AddressOf(&Failures).Segment;
    Check("break watch: 1Bh, 23h and 24h hooked into the program",
          hooked.Segment == ours && SameVector(GetVector(DosBreakInterrupt), hooked) &&
              GetVector(DosCriticalErrorInterrupt).Segment == ours && !BreakRequested());

    // A break can arrive in the middle of any code, so the handler must leave all registers and
    // status flags as they were.
    Registers r{0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888, 0x9999, 0x00C1};
    CallInterrupt(BreakInterrupt, r);
    bool raised = BreakRequested();
    ClearBreakRequest();
    bool cleared = !BreakRequested();
    Check("break watch: interrupt 1Bh sets the flag, clearing resets it", raised && cleared);
    Check("break watch: the handler keeps every register",
          r.AX == 0x1111 && r.BX == 0x2222 && r.CX == 0x3333 && r.DX == 0x4444 && r.BP == 0x5555 &&
              r.SI == 0x6666 && r.DI == 0x7777 && r.DS == 0x8888 && r.ES == 0x9999 &&
              (r.Flags & 0x08D5) == 0x00C1);

    r = Registers{};
    CallInterrupt(DosBreakInterrupt, r);
    Check("break watch: interrupt 23h sets the flag", BreakRequested());
    // Cleared here so that the next check can tell that a critical error does not count as a
    // break.
    ClearBreakRequest();

    // The answer goes in AL, where 3 tells DOS to fail the call; AH must keep its 02h, hence
    // 0203h.
    r = Registers{0x0200, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888, 0x9999, 0};
    CallInterrupt(DosCriticalErrorInterrupt, r);
    Check("break watch: a critical error answers fail and keeps the rest",
          r.AX == 0x0203 && r.BX == 0x2222 && r.DI == 0x7777 && r.ES == 0x9999 && !BreakRequested());

    StopBreakWatch();
    Check("break watch: stopping puts the vectors back", SameVector(GetVector(BreakInterrupt), bios) &&
                                                             SameVector(GetVector(DosBreakInterrupt), dos) &&
                                                             SameVector(GetVector(DosCriticalErrorInterrupt), critical));
}

// Row y (from 1) of the screen as text, columns x1 to x2.
static bool RowHolds(uint16_t y, uint16_t x1, const char* text, uint8_t attribute)
{
    for (uint16_t i = 0; text[i] != 0; ++i) {
        // Two bytes a cell, counted from 0: on 80 columns, row 6 and column 11 give (5 * 80 + 10)
        // * 2 = 820.
        uint16_t cell = PeekWord(TextSegment, ((y - 1) * ScreenColumns + x1 - 1 + i) * 2);
        if (cell != (static_cast<uint8_t>(text[i]) | attribute << 8)) {
            return false;
        }
    }
    return true;
}

static uint16_t HardwareCursor()
{
    Registers r{};
    r.AX = VideoReadCursor;
    CallInterrupt(VideoInterrupt, r);
    return r.DX;  // row in DH, column in DL, from 0
}

static void CheckConsole()
{
    // A window of 20 columns and 3 rows at columns 11 to 30, rows 6 to 8,
    // with a frame of known cells around it that must stay as they are.
    constexpr uint16_t frame = 0x4723;  // '#' white on red
    for (uint16_t y = 5; y <= 9; ++y) {
        // Starts at column 10 and runs 22 cells to column 31, one more than the window on either
        // side.
        FillWords(TextSegment, ((y - 1) * ScreenColumns + 9) * 2, frame, 22);
    }
    ConsoleStart();
    SetWindow(11, 6, 30, 8);
    SetBackground(Blue);
    SetForeground(Yellow);
    ClearWindow();
    constexpr uint8_t yellowOnBlue = 0x1E;
    Check("console: clear fills the window only",
          RowHolds(6, 11, "                    ", yellowOnBlue) && RowHolds(8, 11, "                    ", yellowOnBlue) &&
              PeekWord(TextSegment, ((6 - 1) * ScreenColumns + 9) * 2) == frame &&
              PeekWord(TextSegment, ((8 - 1) * ScreenColumns + 30) * 2) == frame &&
              PeekWord(TextSegment, ((9 - 1) * ScreenColumns + 10) * 2) == frame);

    // 26 letters in a window 20 wide: 20 on the first row and 6 on the second, which leaves the
    // cursor at column 7 of row 2, counted from 1 within the window.
    WriteString("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    Check("console: writing wraps at the window's right edge",
          RowHolds(6, 11, "ABCDEFGHIJKLMNOPQRST", yellowOnBlue) && RowHolds(7, 11, "UVWXYZ ", yellowOnBlue) &&
              CursorColumn() == 7 && CursorRow() == 2);

    // The first line end reaches the window's last row; the second goes below it, so the row A to
    // T is lost and the other two move up.
    WriteString("\r\nsecond\r\nthird ");
    WriteInteger(-1234);
    Check("console: below the last row the window scrolls up",
          RowHolds(6, 11, "UVWXYZ ", yellowOnBlue) && RowHolds(7, 11, "second ", yellowOnBlue) &&
              RowHolds(8, 11, "third -1234         ", yellowOnBlue) &&
              PeekWord(TextSegment, ((5 - 1) * ScreenColumns + 10) * 2) == frame &&
              PeekWord(TextSegment, ((9 - 1) * ScreenColumns + 10) * 2) == frame &&
              PeekWord(TextSegment, ((6 - 1) * ScreenColumns + 30) * 2) == frame);
    // The window's last row is screen row 8, 7 from 0. "third -1234" is 11 characters from column
    // 10, counted from 0, so the cursor stands at 21.
    Check("console: the hardware cursor follows the writing", HardwareCursor() == (7 << 8 | 21));
    // A key pressed during the run makes this fail.
    Check("console: no key waiting", !KeyAvailable());
}

static bool TailIs(const char* word)
{
    // The command tail in the PSP: its length, then the text after a blank.
    uint16_t ds = AddressOf(&Failures).Segment;
    // In a .COM program DS is also the segment of the PSP, so the tail can be read through it.
    uint8_t length = PeekByte(ds, CommandTail);
    uint16_t n = Length(word);
    uint16_t at = CommandTail + 1;
    while (at < CommandTail + 1 + length && PeekByte(ds, at) == ' ') {
        ++at;
    }
    for (uint16_t i = 0; i < n; ++i) {
        // The bounds test comes first, so bytes behind the tail are never taken for part of the
        // word.
        if (at + i >= CommandTail + 1 + length || PeekByte(ds, at + i) != static_cast<uint8_t>(word[i])) {
            return false;
        }
    }
    // The word must end with the tail or at a blank: "BREAKS" does not match "BREAK". Case counts
    // too.
    return at + n == CommandTail + 1 + length || PeekByte(ds, at + n) == ' ';
}

extern "C" void PlatformTestMain()
{
    if (TailIs("AFTER")) {
        WriteBreakVectors();
        bool clear = SentinelClear();
        Write(clear ? "bss: zero\r\n" : "bss: NOT zero\r\n");
        Exit(clear ? 0 : 1);
    }
    if (TailIs("CBREAK")) {
        ConsoleStart();
        Registers r{};
        CallInterrupt(BreakInterrupt, r);
        // Should not return: the pending break ends the program here with 255, so reaching the
        // next line is the failure, reported as 1.
        WriteString("after the break");
        Exit(1);
    }
    if (TailIs("BREAK")) {
        StartBreakWatch();
        Registers r{};
        CallInterrupt(BreakInterrupt, r);
        // The watch is still on here, which leaves it to ExitProgram to put the vectors back.
        Exit(BreakRequested() ? 255 : 1);
    }

    WriteBreakVectors();
    Check("bss zero at start", SentinelClear());
    CheckProcessor();
    CheckRegisterBlock();
    CheckAddressOf();
    CheckBlockOperations();
    CheckFiles();
    CheckBiosFont();
    CheckCharacterGenerator();
    CheckPorts();
    CheckDac();
    CheckCursorShape();
    CheckTextMemory();
    // Has to run before CheckConsole, whose ConsoleStart turns the watch on for good; the vectors
    // saved as the old ones would then already be the program's own.
    CheckBreakWatch();
    CheckConsole();
    Write("failed checks: ");
    WriteHex(Failures);
    Write("\r\n");
    // An exit code is one byte, which is enough as there are far fewer than 256 checks.
    Exit(static_cast<uint8_t>(Failures));  // with the console's break watch on
}
