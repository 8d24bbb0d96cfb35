// Input status register 1 (3DAh): the display's beam position as two bits.
// The 80 x 25 text mode draws 449 lines of 31.778 us a frame (70 Hz): 400
// lines of picture, the vertical retrace at lines 412 and 413.
#pragma once

#include <cstdint>

namespace sim {

constexpr uint64_t LineTime = 31778;  // ns
constexpr int FrameLines = 449;
constexpr uint64_t FrameTime = LineTime * FrameLines;  // about 14.27 ms
constexpr int VisibleLines = 400;
constexpr int RetraceStartLine = 412;
constexpr int RetraceEndLine = 414;                         // one past the last retrace line
constexpr uint64_t VisibleLineTime = LineTime * 640 / 800;  // 640 of 800 pixel clocks drawn

class InputStatus {
public:
    static uint8_t Read(uint64_t now);  // bit 3 vertical retrace, bit 0 not drawing
    static bool InRetrace(uint64_t now);
    static uint64_t NextRetraceStart(uint64_t now);
};

}  // namespace sim
