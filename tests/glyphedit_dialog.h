// The fixture of glyphedit's file dialogs on the simulated PC: the answers
// typed at the prompts, the dialog run to its end, and the dialog area
// (columns 39 to 79 from row 4) read back.
#pragma once

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "platform/sim/pc_test.h"

class DialogTest : public sim::PcTest {
protected:
    // Types each answer and Enter at the dialog's prompts and runs it: it must
    // return and leave no file open.
    void RunDialog(void (*dialog)(), std::initializer_list<std::string> answers)
    {
        for (const std::string& answer : answers) {
            pc.keyboard.Type(answer);
            pc.keyboard.Press(sim::Keys::Enter);
        }
        sim::RunOutcome outcome = Run(dialog);
        ASSERT_EQ(outcome.kind, sim::RunOutcome::Kind::Returned) << sim::Describe(outcome);
        EXPECT_EQ(pc.dos.OpenFiles(), 0);
    }
    void RunDialog(void (*dialog)(), const std::string& answer) { RunDialog(dialog, {answer}); }

    // Line n of the dialog area, without the blanks that follow it.
    std::string DialogLine(int n)
    {
        std::string text = pc.TakeSnapshot().RowText(3 + n, 39, 79);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    uint8_t DialogColour(int n) { return pc.TakeSnapshot().Attribute(39, 3 + n); }
};
