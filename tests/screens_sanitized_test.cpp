// The decoder over arbitrary streams, built with AddressSanitizer and
// UndefinedBehaviorSanitizer: each stream lies in a heap block of exactly its
// length, so a read past the length stops the test, and the whole text
// window around the page is checked for writes outside it.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "screens/expand_screen.h"
#include "platform/sim/pc_test.h"
#include "platform/vga_registers.h"

namespace {

constexpr int PageCells = 80 * 25;
constexpr int WindowCells = 0x8000 / 2;
constexpr uint16_t Untouched = 0x5A01;

class ScreenDecoderSanitized : public sim::PcTest {};

TEST_F(ScreenDecoderSanitized, ArbitraryStreamsStayInsideTheirLengthAndPage)
{
    std::mt19937 random(1226850);
    auto& characters = pc.video.PlaneAt(0);
    auto& attributes = pc.video.PlaneAt(1);
    for (int round = 0; round < 1000; ++round) {
        // Mostly commands, so that runs, new rows and colours are frequent.
        const uint16_t length = uint16_t(round % 10 == 0 ? random() % 8 : random() % (round % 7 == 0 ? 6000 : 400));
        std::unique_ptr<uint8_t[]> stream(new uint8_t[length]);
        for (uint16_t i = 0; i < length; ++i)
            stream[i] = uint8_t(random() % 2 ? random() % 32 : random() % 256);
        const int destination = random() % 4 == 0 ? int(random() % 2000) : 0;

        for (int i = 0; i < WindowCells; ++i) {
            characters[std::size_t(i * 2)] = uint8_t(Untouched);
            attributes[std::size_t(i * 2)] = uint8_t(Untouched >> 8);
        }
        ExpandScreen(stream.get(), FarAddress{TextSegment, uint16_t(destination * 2)}, length);
        for (int i = 0; i < WindowCells; ++i) {
            if (i >= destination && i < destination + PageCells)
                continue;
            ASSERT_EQ(characters[std::size_t(i * 2)], uint8_t(Untouched)) << "round " << round << ", cell " << i;
            ASSERT_EQ(attributes[std::size_t(i * 2)], uint8_t(Untouched >> 8)) << "round " << round << ", cell " << i;
        }
    }
}

}  // namespace
