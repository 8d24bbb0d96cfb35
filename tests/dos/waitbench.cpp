// Benchmark, not a test: measures the console's 50 ms wait against the BIOS
// timer tick count at 0040:006Ch, which the timer interrupt advances
// 1193182 / 65536 times a second whatever the processor speed. Writes one
// line to standard output: the waits run, the ticks they took and the mean
// wait in hundredths of a millisecond.
#include <stdint.h>

#include "platform/bios_services.h"
#include "console/console.h"
#include "console/files.h"
#include "platform/platform.h"

namespace {

constexpr uint16_t Waits = 400;                      // about 20 s, 364 ticks
constexpr uint32_t TickInTensOfMicroseconds = 5493;  // one tick: 54925.4 us

uint16_t Ticks()
{
    return PeekWord(BiosDataSegment, BdaTickCount);
}

void WriteText(const char* text)
{
    uint16_t length = 0;
    while (text[length] != 0) ++length;
    WriteFile(StandardOutput, text, length);
}

void WriteNumber(uint32_t value)
{
    char digits[11];
    uint16_t at = sizeof digits;
    do {
        digits[--at] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    WriteFile(StandardOutput, digits + at, sizeof digits - at);
}

}  // namespace

extern "C" void WaitBenchMain()
{
    ConsoleStart();

    // Start on a tick edge, so the count is short by less than one tick
    // (0.3% of the total).
    const uint16_t before = Ticks();
    while (Ticks() == before) {
    }
    const uint16_t start = Ticks();
    for (uint16_t i = 0; i < Waits; ++i) WaitMilliseconds(50);
    const uint16_t ticks = uint16_t(Ticks() - start);

    // Mean wait in hundredths of a millisecond, that is in tens of microseconds.
    const uint32_t hundredths = uint32_t(ticks) * TickInTensOfMicroseconds / Waits;
    WriteText("waits ");
    WriteNumber(Waits);
    WriteText(" ticks ");
    WriteNumber(ticks);
    WriteText(" mean_hundredths_ms ");
    WriteNumber(hundredths);
    WriteText("\r\n");
    EndProgram(0);
}
