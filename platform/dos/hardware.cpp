// Ports, memory at segment:offset, the interrupt flag and the processor test,
// each one or a few instructions. A memory operand with a segment override
// needs a 32-bit base register in the compiled 16-bit code (%k); FS is free
// for single accesses because the compiled code never uses it, while the
// string instructions write through ES, which the compiled code expects to
// equal DS and so gets back afterwards.
#include "platform/platform.h"

uint8_t InPort8(uint16_t port)
{
    uint8_t value;
    asm volatile("inb %1, %0"
                 : "=a"(value)
                 : "Nd"(port));
    return value;
}

uint16_t InPort16(uint16_t port)
{
    uint16_t value;
    asm volatile("inw %1, %0"
                 : "=a"(value)
                 : "Nd"(port));
    return value;
}

void OutPort8(uint16_t port, uint8_t value)
{
    asm volatile("outb %0, %1"
                 :
                 : "a"(value), "Nd"(port));
}

void OutPort16(uint16_t port, uint16_t value)
{
    asm volatile("outw %0, %1"
                 :
                 : "a"(value), "Nd"(port));
}

void OutPortString8(uint16_t port, const uint8_t* data, uint16_t count)
{
    asm volatile("rep outsb"
                 : "+S"(data), "+c"(count)
                 : "d"(port)
                 : "memory");
}

uint8_t PeekByte(uint16_t segment, uint16_t offset)
{
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\t"
                 "movb %%fs:(%k2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(static_cast<uint32_t>(offset))
                 : "memory");
    return value;
}

uint16_t PeekWord(uint16_t segment, uint16_t offset)
{
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\t"
                 "movw %%fs:(%k2), %0"
                 : "=r"(value)
                 : "r"(segment), "r"(static_cast<uint32_t>(offset))
                 : "memory");
    return value;
}

void PokeByte(uint16_t segment, uint16_t offset, uint8_t value)
{
    asm volatile("movw %w0, %%fs\n\t"
                 "movb %b2, %%fs:(%k1)"
                 :
                 : "r"(segment), "r"(static_cast<uint32_t>(offset)), "q"(value)
                 : "memory");
}

void PokeWord(uint16_t segment, uint16_t offset, uint16_t value)
{
    asm volatile("movw %w0, %%fs\n\t"
                 "movw %w2, %%fs:(%k1)"
                 :
                 : "r"(segment), "r"(static_cast<uint32_t>(offset)), "r"(value)
                 : "memory");
}

void FillWords(uint16_t segment, uint16_t offset, uint16_t value, uint16_t count)
{
    asm volatile("pushw %%es\n\t"
                 "movw %w2, %%es\n\t"
                 "rep stosw\n\t"
                 "popw %%es"
                 : "+D"(offset), "+c"(count)
                 : "r"(segment), "a"(value)
                 : "memory");
}

void MoveWords(uint16_t segment, uint16_t toOffset, uint16_t fromOffset, uint16_t count)
{
    if (count == 0) {
        return;
    }
    if (toOffset <= fromOffset) {
        asm volatile("pushw %%es\n\t"
                     "movw %w3, %%es\n\t"
                     "rep movsw %%es:(%%si), %%es:(%%di)\n\t"
                     "popw %%es"
                     : "+D"(toOffset), "+S"(fromOffset), "+c"(count)
                     : "r"(segment)
                     : "memory");
        return;
    }
    // A move up over its own source runs from the last word down, the way a
    // window scrolls down.
    uint16_t lastTo = toOffset + 2 * (count - 1);
    uint16_t lastFrom = fromOffset + 2 * (count - 1);
    asm volatile("pushw %%es\n\t"
                 "movw %w3, %%es\n\t"
                 "std\n\t"
                 "rep movsw %%es:(%%si), %%es:(%%di)\n\t"
                 "cld\n\t"
                 "popw %%es"
                 : "+D"(lastTo), "+S"(lastFrom), "+c"(count)
                 : "r"(segment)
                 : "memory");
}

void CopyFromFar(void* to, uint16_t segment, uint16_t offset, uint16_t count)
{
    asm volatile("movw %w3, %%fs\n\t"
                 "rep movsb %%fs:(%%si), %%es:(%%di)"
                 : "+D"(to), "+S"(offset), "+c"(count)
                 : "r"(segment)
                 : "memory");
}

void CopyToFar(uint16_t segment, uint16_t offset, const void* from, uint16_t count)
{
    asm volatile("pushw %%es\n\t"
                 "movw %w3, %%es\n\t"
                 "rep movsb\n\t"
                 "popw %%es"
                 : "+D"(offset), "+S"(from), "+c"(count)
                 : "r"(segment)
                 : "memory");
}

FarAddress AddressOf(const void* data)
{
    uint16_t segment;
    asm("movw %%ds, %0"
        : "=r"(segment));
    return FarAddress{segment, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(data))};
}

void DisableInterrupts()
{
    asm volatile("cli" ::
                     : "memory");
}

void EnableInterrupts()
{
    asm volatile("sti" ::
                     : "memory");
}

// STI takes effect after the next instruction, so no interrupt can come
// between the two and leave HLT waiting for the one after it.
void WaitForInterrupt()
{
    asm volatile("sti\n\t"
                 "hlt" ::
                     : "memory");
}

bool PushSpKeepsValue()
{
    // An 8086 pushes SP as it is after the decrement; the 80286 and later
    // push the value from before the instruction.
    uint16_t pushed;
    uint16_t stack;
    asm volatile("pushw %%sp\n\t"
                 "popw %0\n\t"
                 "movw %%sp, %1"
                 : "=r"(pushed), "=r"(stack));
    return pushed == stack;
}
