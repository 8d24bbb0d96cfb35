// The one-attribute step of the animation, with no hardware.
#include <gtest/gtest.h>

#include "logoglow/logoglow.h"

namespace {

struct StepCase {
    uint8_t Group;
    uint8_t Level;
    bool Rising;
    uint8_t NewLevel;
    bool NewRising;
};

const StepCase StepCases[] = {
    {GreyGroup, 7, true, 8, true},
    {GreyGroup, 62, true, 63, true},   // 63 is reached climbing ...
    {GreyGroup, 63, true, 62, false},  // ... and left on the next frame
    {RedGroup, 63, true, 62, false},
    {GreenGroup, 62, true, 63, true},
    {GreyGroup, 2, false, 1, false},
    {GreyGroup, 1, false, 0, true},  // grey turns at the bottom on showing 0
    {GreyGroup, 0, true, 1, true},
    {RedGroup, 31, false, 30, false},
    {RedGroup, 30, false, 29, true},  // red and green turn on showing 29
    {GreenGroup, 30, false, 29, true},
    {GreenGroup, 29, true, 30, true},
    {RedGroup, 15, true, 16, true},     // below the range only while climbing
    {GreyGroup, 0, false, 255, false},  // 0 - 1 wraps and is not below the bottom
    {RedGroup, 0, false, 255, false},
    {GreenGroup, 0, false, 255, false},
};

TEST(StepLevel, StepsOneLevelAndTurnsAtTheGroupsLimits)
{
    for (const StepCase& c : StepCases) {
        bool rising = c.Rising;
        const uint8_t level = StepLevel(c.Group, c.Level, rising);
        EXPECT_EQ(level, c.NewLevel) << "group " << int(c.Group) << " level " << int(c.Level)
                                     << (c.Rising ? " rising" : " falling");
        EXPECT_EQ(rising, c.NewRising) << "group " << int(c.Group) << " level " << int(c.Level)
                                       << (c.Rising ? " rising" : " falling");
    }
}

}  // namespace
