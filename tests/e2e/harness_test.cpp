// The harness itself, on a trivial program: a key press goes in, the exit
// code comes out, a screenshot shows what the program wrote.
#include <gtest/gtest.h>

#include "dosbox.h"

TEST(Harness, KeyPressReachesProgramAndExitCodeComesBack)
{
    DosBox box("harness_key");
    box.Install("WAITKEY.COM");
    auto batch = RunAndRecordExitCode("WAITKEY", "EXIT.TXT");
    box.Start(batch);
    box.WaitSettled();
    box.Type("b", false);
    box.WaitForEnd();
    EXPECT_EQ(box.ExitCode("EXIT.TXT"), 'b');
}
