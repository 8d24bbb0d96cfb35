// Display memory: four planes of 64 KB and the processor's window onto them
// between A0000h and BFFFFh. Where a processor byte lands is decided the way
// the adapter decides it: the memory map of the Miscellaneous register picks
// the window, the Map Mask the planes that writes reach, Read Map Select the
// plane that reads come from, and odd/even addressing (Memory Mode for
// writes, Graphics Mode for reads) lets address bit 0 choose between planes 0
// and 1 (2 and 3). With chain odd/even on, bit 0 is taken out of the plane
// offset, so the character of text cell n sits at plane 0 offset 2n and its
// attribute at plane 1 offset 2n.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace sim {

class Sequencer;
class GraphicsController;

constexpr uint32_t PlaneSize = 0x10000;
constexpr uint32_t VideoWindowStart = 0xA0000;
constexpr uint32_t VideoWindowEnd = 0xC0000;  // one past BFFFFh

class VideoMemory {
public:
    using Plane = std::array<uint8_t, PlaneSize>;

    VideoMemory(const Sequencer& sequencer, const GraphicsController& graphics);

    // A processor access at a physical address in A0000h..BFFFFh. Outside the
    // window that the memory map selects the adapter does not answer: reads
    // see an open bus (FFh), writes are lost.
    uint8_t Read(uint32_t physical) const;
    void Write(uint32_t physical, uint8_t value);

    Plane& PlaneAt(int plane) { return planes_.at(plane); }
    const Plane& PlaneAt(int plane) const { return planes_.at(plane); }

    // What the display shows of the 80 x 25 text page, cell 0 at the top left.
    uint8_t TextCharacter(int cell) const { return planes_[0][(cell * 2) & 0xFFFF]; }
    uint8_t TextAttribute(int cell) const { return planes_[1][(cell * 2) & 0xFFFF]; }
    // How many processor writes went to no memory at all.
    uint64_t LostWrites() const { return lostWrites_; }

private:
    std::optional<uint32_t> WindowOffset(uint32_t physical) const;

    const Sequencer& sequencer_;
    const GraphicsController& graphics_;
    std::array<Plane, 4> planes_{};
    uint64_t lostWrites_ = 0;
};

}  // namespace sim
