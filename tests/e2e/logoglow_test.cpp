// LOGOGLOW.COM on each PC: the show in its own colours next to the frames of
// the same program on the simulated PC, and what it leaves when a key ends it.
#include <gtest/gtest.h>

#include <cstdio>

#include "logoglow/logoglow.h"
#include "tests/e2e/scenario.h"

namespace {

// The closing line alone on the top row in light grey, the cursor below it,
// the colours of the start back, exit code 0.
void ExpectClosingLine(const Scenario& s)
{
    EXPECT_EQ(s.ExitCode(), 0);
    const Snapshot& after = s.After();
    std::string line = "Yep yep yep yep yep yep yep yep.";
    EXPECT_EQ(after.RowText(1), line + std::string(80 - line.size(), ' '));
    for (int column = 1; column <= int(line.size()); ++column)
        EXPECT_EQ(after.Attribute(column, 1) & 0x0F, 7) << "column " << column;
    for (int row = 2; row <= 25; ++row)
        EXPECT_EQ(after.RowText(row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(after.CursorPosition, 0x0100) << "the cursor is not at the start of row 2";
    EXPECT_TRUE(after.Dac == s.Before().Dac) << "the DAC differs from its start";
}

}  // namespace

TEST(LogoGlow, ShowsLogoInItsColoursUntilKey)
{
    Scenario s("logoglow_show", {"LOGOGLOW.COM", LogoGlowMain});
    s.Start();
    s.ShootMoving("show begins");
    s.ShootMoving("show a second later", std::chrono::seconds(1));
    s.Send(Presses::Space);
    s.Finish("closing line");
    s.ExpectSameOnSimulatedPc();
    for (const auto& shot : s.Shots())
        if (shot.Moving)
            std::printf("'%s' is frame %zu of the show on the simulated PC\n", shot.Name.c_str(), shot.Frame);
    EXPECT_GT(s.Shots()[1].Frame, s.Shots()[0].Frame) << "the show did not move on";
    ExpectClosingLine(s);
    EXPECT_EQ(s.FollowingExitCode(), 'x') << "the key that ended the show was not read";
}

TEST(LogoGlow, KeyWaitingBeforeStartEndsTheShow)
{
    ProgramUnderTest program{"LOGOGLOW.COM", LogoGlowMain};
    program.Before = "WAITKEY KEEP";
    Scenario s("logoglow_waiting_key", program);
    s.Start();
    // WAITKEY KEEP ends once this key is in the BIOS buffer and leaves it
    // there; nothing else is pressed until the closing line shows.
    s.Send(Character('k'));
    s.Finish("closing line");
    s.ExpectSameOnSimulatedPc();
    ExpectClosingLine(s);
    EXPECT_EQ(s.FollowingExitCode(), 'x') << "the waiting key was not read by the show";
}

// At some moments of the show the entry behind DOS's grey is black: a break
// puts the colours of the start back, so "^C" and the prompt can be read, and
// leaves the logo.
TEST(LogoGlow, CtrlBreakPutsBackTheColoursAndLeavesTheLogo)
{
    ProgramUnderTest program{"LOGOGLOW.COM", LogoGlowMain};
    program.PressesCtrlBreak = true;
    Scenario s("logoglow_break", program);
    s.Start();
    s.ShootMoving("show", std::chrono::seconds(1));
    s.Send(Presses::CtrlBreak);
    s.Finish("after the break");
    s.ExpectSameOnSimulatedPc();

    EXPECT_EQ(s.ExitCode(), 255);
    EXPECT_EQ(s.FollowingExitCode(), 'x');
    EXPECT_TRUE(s.After().Dac == s.Before().Dac) << "the DAC differs from its start";
    EXPECT_EQ(s.After().RowText(1).substr(0, 2), "^C");
    EXPECT_EQ(s.After().Character(3, 1), 0xDB) << "the logo's top band is gone";
    EXPECT_EQ(s.After().Character(6, 10), 0xDB) << "the lettering is gone";
}
