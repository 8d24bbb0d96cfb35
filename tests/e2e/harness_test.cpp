// The harness and the state dump tool on trivial programs: a key press goes
// in, the exit code comes out, and the dump reads what the PC's adapter holds.
#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/machine.h"
#include "platform/sim/pc.h"
#include "snapshot/snapshot.h"

TEST(Harness, KeyPressReachesProgramAndExitCodeComesBack)
{
    auto machine = MakeMachine("harness_key");
    machine->Install("WAITKEY.COM");
    machine->Start(machine->RunAndRecordExitCode("WAITKEY", "EXIT.TXT"));
    machine->Keys({"F12"});  // no character: passed over
    machine->Type("b", false);
    machine->WaitForEnd();
    EXPECT_EQ(machine->ExitCode("EXIT.TXT"), 'b');
}

TEST(Harness, StateDumpReadsTheAdapterAndLeavesItAsFound)
{
    auto machine = MakeMachine("harness_dump");
    machine->Install("STATEDMP.COM");
    machine->Start({"ECHO HELLO", "STATEDMP ONE.BIN", "STATEDMP TWO.BIN"});
    machine->WaitForEnd();

    auto one = ReadSnapshotFile((machine->Drive() / "ONE.BIN").string());
    auto two = ReadSnapshotFile((machine->Drive() / "TWO.BIN").string());
    ASSERT_TRUE(one && two) << "a dump is missing or not " << SnapshotFileBytes << " bytes";
    EXPECT_EQ(*one, *two);

    const char* hello = "HELLO";
    for (int column = 1; column <= 5; ++column) {
        EXPECT_EQ(one->Character(column, 1), hello[column - 1]);
        EXPECT_EQ(one->Attribute(column, 1), 0x07);
    }
    EXPECT_EQ(one->Character(1, 2), ' ');
    EXPECT_EQ(one->CursorPosition, 0x0100) << "row 2, column 1 after one line";

    // The 8x16 "A" of the VGA font in slot 65, the rest of its 32 bytes blank.
    const uint8_t letterA[32] = {0, 0, 16, 56, 108, 198, 198, 254, 198, 198, 198, 198};
    EXPECT_TRUE(std::equal(letterA, letterA + 32, one->Font.begin() + 65 * 32));
    // The standard text colours: attribute 6 shows DAC 20 (brown), 8..15 show 56..63.
    const uint8_t palette[17] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63, 0};
    EXPECT_TRUE(std::equal(palette, palette + 17, one->PaletteRegisters.begin()));
    const uint8_t brown[3] = {42, 21, 0};
    EXPECT_TRUE(std::equal(brown, brown + 3, one->Dac.begin() + 20 * 3));
    const uint8_t white[3] = {63, 63, 63};
    EXPECT_TRUE(std::equal(white, white + 3, one->Dac.begin() + 63 * 3));
}

TEST(Harness, ReadOnlyFileStaysUnwritten)
{
    auto machine = MakeMachine("harness_readonly");
    machine->WriteDriveFile("RO.TXT", {'o', 'l', 'd'});
    machine->MakeReadOnly("RO.TXT");
    machine->WriteDriveFile("RW.TXT", {'o', 'l', 'd'});
    machine->Start({"ECHO new>RO.TXT", "ECHO new>RW.TXT"});
    machine->WaitForEnd();
    EXPECT_EQ(machine->ReadDriveFile("RO.TXT"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(machine->ReadDriveFile("RW.TXT"), (std::vector<uint8_t>{'n', 'e', 'w', '\r', '\n'}));
}

// The host tests start from the simulated PC's power-on state: it must be
// the state in which the PC starts a program (after CLS), except the font,
// which comes from a Debian font file of its own design.
TEST(Harness, SimulatedPcPowersOnLikeThePc)
{
    auto machine = MakeMachine("harness_power_on");
    machine->Install("STATEDMP.COM");
    machine->Start({"STATEDMP START.BIN"});
    machine->WaitForEnd();
    auto dos = ReadSnapshotFile((machine->Drive() / "START.BIN").string());
    ASSERT_TRUE(dos);
    auto pc = std::make_unique<sim::Pc>();
    Snapshot ours = pc->TakeSnapshot();
    EXPECT_TRUE(ours.Dac == dos->Dac);
    EXPECT_TRUE(ours.PaletteRegisters == dos->PaletteRegisters);
    EXPECT_EQ(ours.CursorShape, dos->CursorShape);
    EXPECT_EQ(ours.CursorLines, dos->CursorLines);
    EXPECT_EQ(ours.CursorPosition, dos->CursorPosition);
    EXPECT_TRUE(ours.Text == dos->Text);
}
