/*
 * Routes the program's port, memory and interrupt accesses to the units that model them, and
 * charges virtual time for ports, video memory and interrupts. Ports go through PortRead and
 * PortWrite, memory through ReadByte and WriteByte, interrupts through CallInterrupt, where INT
 * 10h alone follows its vector to CallHandler. The cost goes to Spend, which updates the BIOS
 * ticks, delivers due keys and throws once the run exceeds its limit, so a plain port read can
 * also change the keyboard's state or end the run.
 */
#include "platform/sim/pc.h"

#include <algorithm>

#include "platform/bios_services.h"
#include "platform/dos_services.h"
#include "platform/sim/input_status.h"
#include "platform/sim/sim_error.h"
#include "platform/vga_registers.h"

namespace sim {

Pc::Pc() : Pc(LoadPsfFont(DefaultFontPath)) {}

// The keyboard, bios and dos members are built before conventional_, which is declared after them,
// so set-up that touches memory has to wait for PowerOn in the body.
Pc::Pc(const Font8x16& font) : conventional_(ConventionalMemorySize, 0) { PowerOn(font); }

void Pc::PowerOn(const Font8x16& font)
{
    SetVector(0x10, BiosVideoEntry);
    dos.PowerOn();
    bios.PowerOn(font);
    // Last, so that the trace starts without whatever the set-up recorded.
    trace.Clear();
}

// Blocks 0 to 3 start every 16 KB of plane 2, blocks 4 to 7 8 KB after them.
void Pc::WriteFontBlock(const Font8x16& font, int block)
{
    auto& plane = video.PlaneAt(2);
    // Block 5 starts at 1 * 4000h + 1 * 2000h = 6000h.
    int start = (block & 3) * 0x4000 + (block >> 2) * 0x2000;
    for (int c = 0; c < 256; ++c) {
        std::copy_n(font.begin() + c * 16, 16, plane.begin() + start + c * 32);
        // The slot's lower half is cleared so that no lines of a taller font loaded before remain.
        std::fill_n(plane.begin() + start + c * 32 + 16, 16, 0);
    }
}

// Ports.

void Pc::Record(uint16_t port, uint16_t value, Direction direction, Width width)
{
    if (!trace.on)
        return;
    bool on = cpu.InterruptsEnabled();
    // A polling loop that keeps reading the same value collapses into one entry with the time of
    // its first read. Outputs are each kept, and a change of the interrupt flag starts a new
    // entry.
    if (direction == Direction::In && !trace.ports.empty()) {
        PortAccess& last = trace.ports.back();
        if (last.direction == Direction::In && last.port == port && last.value == value &&
            last.width == width && last.interruptsEnabled == on) {
            ++last.repeat;
            return;
        }
    }
    trace.ports.push_back({port, value, direction, width, on, clock.Now()});
}

uint8_t Pc::PortRead(uint16_t port)
{
    switch (port) {
    case AttributePort: return attributes.ReadIndex();
    case AttributeReadPort: return attributes.ReadData();
    case SequencerIndexPort: return sequencer.ReadIndex();
    case SequencerDataPort: return sequencer.ReadData();
    case DacPixelMaskPort: return dac.PixelMask();
    case DacStatePort: return dac.ReadState();
    case DacWriteIndexPort: return dac.ReadWriteIndex();
    case DacDataPort: return dac.ReadData();
    case GraphicsIndexPort: return graphics.ReadIndex();
    case GraphicsDataPort: return graphics.ReadData();
    case CrtcIndexPort: return crtc.ReadIndex();
    case CrtcDataPort: return crtc.ReadData();
    case InputStatus1Port:
        attributes.ResetFlipFlop();  // the next 3C0h write is an index again
        return InputStatus::Read(clock.Now());
    }
    Fail("read of port " + Hex(port, 4) + " is not modelled");
}

void Pc::PortWrite(uint16_t port, uint8_t value)
{
    switch (port) {
    case AttributePort: attributes.Write(value); return;
    case SequencerIndexPort: sequencer.WriteIndex(value); return;
    case SequencerDataPort: sequencer.WriteData(value); return;
    case DacPixelMaskPort: dac.SetPixelMask(value); return;
    case DacReadIndexPort: dac.WriteReadIndex(value); return;
    case DacWriteIndexPort: dac.WriteWriteIndex(value); return;
    case DacDataPort: dac.WriteData(value); return;
    case GraphicsIndexPort: graphics.WriteIndex(value); return;
    case GraphicsDataPort: graphics.WriteData(value); return;
    case CrtcIndexPort: crtc.WriteIndex(value); return;
    case CrtcDataPort: crtc.WriteData(value); return;
    }
    Fail("write of " + Hex(value, 2) + " to port " + Hex(port, 4) + " is not modelled");
}

uint8_t Pc::In8(uint16_t port)
{
    uint8_t value = PortRead(port);
    Record(port, value, Direction::In, Width::Byte);
    Spend(PortAccessCost);
    return value;
}

uint16_t Pc::In16(uint16_t port)
{
    uint8_t low = PortRead(port);
    uint16_t value = uint16_t(PortRead(uint16_t(port + 1)) << 8 | low);
    Record(port, value, Direction::In, Width::Word);
    Spend(PortAccessCost);
    return value;
}

void Pc::Out8(uint16_t port, uint8_t value)
{
    // Recorded before the write, so the trace also shows an output that PortWrite then rejects.
    Record(port, value, Direction::Out, Width::Byte);
    PortWrite(port, value);
    Spend(PortAccessCost);
}

void Pc::Out16(uint16_t port, uint16_t value)
{
    // The bus splits a word output into the byte at port and the byte at
    // port + 1: index and data of the sequencer or graphics controller.
    Record(port, value, Direction::Out, Width::Word);
    // Index before data: 0F02h sent to 3C4h selects register 2, then stores 0Fh in it.
    PortWrite(port, uint8_t(value));
    PortWrite(uint16_t(port + 1), uint8_t(value >> 8));
    Spend(PortAccessCost);
}

// Each byte has its own trace entry and cost, so 768 bytes take 768 us.
void Pc::OutString8(uint16_t port, const uint8_t* data, uint16_t count)
{
    for (uint16_t i = 0; i < count; ++i) {
        Record(port, data[i], Direction::Out, Width::String);
        PortWrite(port, data[i]);
        Spend(PortAccessCost);
    }
}

// Memory.

uint8_t* Pc::HostByte(uint16_t segment, uint16_t offset)
{
    // The segment serves as an index into hostBuffers_, not as a paragraph: the next segment up is
    // another buffer. Segments not handed out yet fall through to conventional memory.
    if (segment < HostSegmentFirst || segment >= HostSegmentFirst + hostBuffers_.size())
        return nullptr;
    return const_cast<uint8_t*>(hostBuffers_[segment - HostSegmentFirst]) + offset;
}

FarAddress Pc::AddressOf(const void* data)
{
    auto bytes = static_cast<const uint8_t*>(data);
    // The same pointer gets the same segment back; a pointer into the middle of a known buffer
    // counts as a new one.
    auto found = std::find(hostBuffers_.begin(), hostBuffers_.end(), bytes);
    if (found == hostBuffers_.end()) {
        if (hostBuffers_.size() > size_t(HostSegmentLast - HostSegmentFirst))
            Fail("too many distinct buffers passed to AddressOf");
        hostBuffers_.push_back(bytes);
        found = hostBuffers_.end() - 1;
    }
    return FarAddress{uint16_t(HostSegmentFirst + (found - hostBuffers_.begin())), 0};
}

uint8_t Pc::ReadByte(uint16_t segment, uint16_t offset)
{
    // Host buffers take precedence over conventional memory at the same segment, and cost no time.
    if (uint8_t* host = HostByte(segment, offset))
        return *host;
    // FFFF:0010 comes to 100000h and wraps to address 0.
    uint32_t physical = (uint32_t(segment) * 16 + offset) % ConventionalMemorySize;
    if (physical >= VideoWindowStart && physical < VideoWindowEnd) {
        uint8_t value = video.Read(physical);
        Spend(VideoMemoryAccessCost);
        return value;
    }
    if (physical >= BiosDataSegment * 16 + BdaTickCount && physical < BiosDataSegment * 16 + BdaMidnight + 1)
        bios.UpdateTicks();
    return conventional_[physical];
}

void Pc::WriteByte(uint16_t segment, uint16_t offset, uint8_t value)
{
    if (uint8_t* host = HostByte(segment, offset)) {
        *host = value;
        return;
    }
    uint32_t physical = (uint32_t(segment) * 16 + offset) % ConventionalMemorySize;
    if (physical >= VideoWindowStart && physical < VideoWindowEnd) {
        video.Write(physical, value);
        Spend(VideoMemoryAccessCost);
        return;
    }
    conventional_[physical] = value;
}

uint16_t Pc::ReadWord(uint16_t segment, uint16_t offset)
{
    uint8_t low = ReadByte(segment, offset);
    // The offset wraps within the segment: a word at FFFFh takes its high byte from offset 0.
    return uint16_t(ReadByte(segment, uint16_t(offset + 1)) << 8 | low);
}

void Pc::WriteWord(uint16_t segment, uint16_t offset, uint16_t value)
{
    WriteByte(segment, offset, uint8_t(value));
    WriteByte(segment, uint16_t(offset + 1), uint8_t(value >> 8));
}

// Interrupts.

void Pc::CallInterrupt(uint8_t number, Registers& registers)
{
    Registers before = registers;
    switch (number) {
    case VideoInterrupt: CallHandler(Vector(VideoInterrupt), registers); break;
    case SystemInterrupt: bios.System(registers); break;
    case KeyboardInterrupt: bios.Keyboard(registers); break;
    case DosInterrupt: dos.Call(registers); break;
    case MultiplexInterrupt: dos.Multiplex(registers); break;
    default: Fail("interrupt " + Hex(number, 2) + " is not modelled");
    }
    // Added after the handler returns, so interrupts called from inside it come earlier in the
    // trace.
    if (trace.on)
        trace.interrupts.push_back({number, before, registers, clock.Now()});
    Spend(InterruptCallCost);
}

FarAddress Pc::Vector(uint8_t number)
{
    // The table holds the offset first, then the segment: INT 10h has its offset at 40h and its
    // segment at 42h.
    return FarAddress{ReadWord(0, uint16_t(number * 4 + 2)), ReadWord(0, uint16_t(number * 4))};
}

void Pc::SetVector(uint8_t number, FarAddress handler)
{
    WriteWord(0, uint16_t(number * 4), handler.Offset);
    WriteWord(0, uint16_t(number * 4 + 2), handler.Segment);
}

void Pc::PutHandler(FarAddress at, std::function<void(Registers&)> handler)
{
    // Keyed by linear address, so 1234:0010 and 1235:0000 name the same handler, at 12350h; a
    // second handler put there replaces the first.
    handlers_[uint32_t(at.Segment) * 16 + at.Offset] = std::move(handler);
}

void Pc::AddCodeModel(CodeModel model)
{
    codeModels_.push_back(std::move(model));
}

void Pc::CallHandler(FarAddress at, Registers& registers)
{
    if (at.Segment == BiosVideoEntry.Segment && at.Offset == BiosVideoEntry.Offset) {
        bios.Video(registers);
        return;
    }
    // Models are asked in the order they were added, ahead of PutHandler's functions. Whatever a
    // model changes in the registers before it returns false is seen by the next.
    for (const auto& model : codeModels_)
        if (model(*this, at, registers))
            return;
    auto found = handlers_.find(uint32_t(at.Segment) * 16 + at.Offset);
    if (found == handlers_.end())
        Fail("an interrupt handler at " + Hex(at.Segment, 4) + ":" + Hex(at.Offset, 4) +
             ", where the simulated PC knows no code");
    found->second(registers);
}

// Time.

void Pc::AfterTimePassed()
{
    bios.UpdateTicks();
    keyboard.DeliverDue();
    if (clock.PastLimit())
        throw TimeLimitExceeded("the run went past its limit of " +
                                std::to_string(clock.Limit() / Millisecond) +
                                " ms of virtual time");
}

void Pc::Spend(uint64_t nanoseconds)
{
    clock.Advance(nanoseconds);
    AfterTimePassed();
}

void Pc::WaitUntil(uint64_t time)
{
    uint64_t now = clock.Now();
    // A time already past becomes a Spend of zero, since the unsigned difference would wrap; due
    // keys and the limit are still checked.
    Spend(time > now ? time - now : 0);
}

void Pc::Halt()
{
    if (!cpu.InterruptsEnabled())
        Fail("HLT with interrupts disabled: the processor would never go on");
    cpu.CountHalt();
    RestUntilInterrupt();
}

void Pc::RestUntilInterrupt()
{
    // No time passes here; the key enters the buffer when the program next looks for it.
    if (keyboard.UntimedKeyQueued())
        return;
    uint64_t next = bios.NextTick();
    if (auto key = keyboard.NextKeyTime())
        next = std::min(next, *key);
    WaitUntil(next);
}

// Observation.

Snapshot Pc::TakeSnapshot() const
{
    // Filled from the units directly rather than through ports or ReadByte, so observing costs no
    // time and adds nothing to the trace.
    Snapshot s;
    for (int cell = 0; cell < TextColumns * TextRows; ++cell) {
        // Character and attribute alternate: cell 81 fills bytes 162 and 163.
        s.Text[cell * 2] = video.TextCharacter(cell);
        s.Text[cell * 2 + 1] = video.TextAttribute(cell);
    }
    std::copy_n(video.PlaneAt(2).begin(), s.Font.size(), s.Font.begin());
    s.Dac = dac.Palette();
    s.PaletteRegisters = attributes.PaletteRegisters();
    s.CursorShape = bios.CursorShape();
    s.CursorLines = crtc.CursorLines();
    s.CursorPosition = bios.CursorPosition(0);
    return s;
}

}  // namespace sim
