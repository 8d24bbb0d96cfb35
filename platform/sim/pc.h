// The simulated PC: one object that owns all of its state, unit by unit, the
// way the hardware is split. The platform functions of the host build reach
// the current Pc (see runner.h); tests reach the units directly.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sim/attribute_controller.h"
#include "platform/sim/bios.h"
#include "platform/sim/clock.h"
#include "platform/sim/cpu.h"
#include "platform/sim/crtc.h"
#include "platform/sim/dac.h"
#include "platform/sim/dos.h"
#include "platform/sim/font.h"
#include "platform/sim/graphics_controller.h"
#include "platform/sim/keyboard.h"
#include "platform/platform.h"
#include "platform/sim/sequencer.h"
#include "snapshot/snapshot.h"
#include "platform/sim/trace.h"
#include "platform/sim/video_memory.h"

namespace sim {

constexpr uint64_t PortAccessCost = 1 * Microsecond;
constexpr uint64_t VideoMemoryAccessCost = 1 * Microsecond;  // a byte over the ISA bus
constexpr uint64_t InterruptCallCost = 10 * Microsecond;
constexpr uint32_t ConventionalMemorySize = 0x100000;
// AddressOf hands out these segments, one per host buffer, starting at its
// address: far accesses through them reach the host memory.
constexpr uint16_t HostSegmentFirst = 0x2000;
constexpr uint16_t HostSegmentLast = 0x9FFF;
// Where the vector of INT 10h points at power-on: the BIOS's video entry.
constexpr FarAddress BiosVideoEntry{0xF000, 0xF065};

class Pc {
public:
    // Power-on in video mode 3, with the 8x16 font from the default font
    // file, or the one given.
    Pc();
    explicit Pc(const Font8x16& font);
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    Clock clock;
    Cpu cpu;
    Dac dac;
    Sequencer sequencer;
    GraphicsController graphics;
    AttributeController attributes;
    Crtc crtc;
    VideoMemory video{sequencer, graphics};
    Keyboard keyboard{*this};
    Bios bios{*this};
    Dos dos{*this};
    Trace trace;

    // Ports, as the processor's IN and OUT instructions see them.
    uint8_t In8(uint16_t port);
    uint16_t In16(uint16_t port);
    void Out8(uint16_t port, uint8_t value);
    void Out16(uint16_t port, uint16_t value);
    void OutString8(uint16_t port, const uint8_t* data, uint16_t count);

    // Memory at segment:offset: the VGA window at A0000h..BFFFFh, the host
    // buffers of AddressOf, conventional memory elsewhere (1 MB, wrapping).
    uint8_t ReadByte(uint16_t segment, uint16_t offset);
    void WriteByte(uint16_t segment, uint16_t offset, uint8_t value);
    uint16_t ReadWord(uint16_t segment, uint16_t offset);
    void WriteWord(uint16_t segment, uint16_t offset, uint16_t value);
    FarAddress AddressOf(const void* data);
    std::vector<uint8_t>& Conventional() { return conventional_; }

    void CallInterrupt(uint8_t number, Registers& registers);

    // The interrupt vector table at 0000:0000. INT 10h goes through its
    // vector: to the BIOS, to a model of the code that the vector points at,
    // or to a handler that a test put in memory.
    FarAddress Vector(uint8_t number);
    void SetVector(uint8_t number, FarAddress handler);
    // An interrupt handler at this address whose code is a host function;
    // it may chain with CallHandler.
    void PutHandler(FarAddress at, std::function<void(Registers&)> handler);
    // Real-mode code that this PC does not run, modelled by a host function:
    // when a handler is called, each model looks at the code at its address
    // and runs in its place (true) if that code is the one it models.
    using CodeModel = std::function<bool(Pc& pc, FarAddress at, Registers& registers)>;
    void AddCodeModel(CodeModel model);
    // A far call of the interrupt handler at this address, as through a
    // vector (PUSHF, CALL FAR).
    void CallHandler(FarAddress at, Registers& registers);

    // Time passing, for the cost of an operation or a wait the program asked
    // for: due keys arrive, the BIOS tick count keeps up and a runaway run
    // ends.
    void Spend(uint64_t nanoseconds);
    void WaitUntil(uint64_t time);
    // Time passes until the next interrupt: the timer's next tick or the
    // next key (one that a test queued without a time is pressed while the
    // PC rests, so it comes at once).
    void RestUntilInterrupt();
    // HLT with interrupts enabled: a rest until the next interrupt.
    void Halt();

    // The font in plane 2 as the BIOS loads it into a block of the
    // character generator (0 to 7): 32-byte slots, 16 lines used.
    void WriteFontBlock(const Font8x16& font, int block = 0);
    Snapshot TakeSnapshot() const;

private:
    void PowerOn(const Font8x16& font);
    void AfterTimePassed();
    void Record(uint16_t port, uint16_t value, Direction direction, Width width);
    uint8_t PortRead(uint16_t port);
    void PortWrite(uint16_t port, uint8_t value);
    uint8_t* HostByte(uint16_t segment, uint16_t offset);

    std::vector<uint8_t> conventional_;
    std::vector<const uint8_t*> hostBuffers_;
    std::map<uint32_t, std::function<void(Registers&)>> handlers_;  // by linear address
    std::vector<CodeModel> codeModels_;
};

}  // namespace sim
