// The DOS file services on the simulated PC, against a real folder on the host.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "console/files.h"
#include "platform/sim/pc_test.h"

namespace fs = std::filesystem;

namespace {

// Runs the DOS file calls inside the simulated PC and checks them from two sides: the results that
// the program sees, and what the host finds afterwards in the folder that serves as the disk. A
// test lays out files or sets the DOS state through pc.dos, hands its calls to RunFiles and looks
// at the outcome once the run is over. The bodies capture nothing, so they name their files by
// literals.
class Files : public sim::PcTest {
protected:
    Files() { DiskFolder(); }

    // Body is filled before Run, since the lambda given to Run captures nothing and reaches the
    // test's calls only through a static member.
    sim::RunOutcome RunFiles(std::function<void()> body)
    {
        Body = std::move(body);
        return Run([] { Body(); });
    }

    fs::path Host(const std::string& name) { return DiskFolder() / name; }

    static inline std::function<void()> Body;
};

TEST_F(Files, CreateWritesANewFile)
{
    RunFiles([] {
        uint16_t handle = 0;
        ASSERT_TRUE(CreateFile("NEW.FNT", handle));
        // DOS gives a program handles 0 to 4 already open, so the first free one is 5.
        EXPECT_GT(handle, 4);
        EXPECT_TRUE(WriteFile(handle, "glyphs", 6));
        EXPECT_TRUE(CloseFile(handle));
    });
    EXPECT_EQ(DiskFile("NEW.FNT"), "glyphs");
}

TEST_F(Files, CreateCutsAnExistingFileToNothing)
{
    // Far longer than the two bytes written below, so old bytes left behind them would show.
    PutDiskFile("OLD.FNT", std::string(3568, 'x'));
    RunFiles([] {
        uint16_t handle;
        ASSERT_TRUE(CreateFile("OLD.FNT", handle));
        EXPECT_TRUE(WriteFile(handle, "ab", 2));
        EXPECT_TRUE(CloseFile(handle));
    });
    EXPECT_EQ(DiskFile("OLD.FNT"), "ab");
}

TEST_F(Files, OpenGivesReadAndWriteAccess)
{
    PutDiskFile("FONT.FNT", "0123456789");
    RunFiles([] {
        uint16_t handle;
        ASSERT_TRUE(OpenFile("FONT.FNT", handle));
        char head[4];
        EXPECT_TRUE(ReadFile(handle, head, 4));
        EXPECT_EQ(std::string(head, 4), "0123");
        // Reading and writing share one position: after four bytes read, "ab" replaces the "45" at
        // offsets 4 and 5.
        EXPECT_TRUE(WriteFile(handle, "ab", 2));
        EXPECT_TRUE(CloseFile(handle));
    });
    EXPECT_EQ(DiskFile("FONT.FNT"), "0123ab6789");
}

TEST_F(Files, MissingFileIsNotOpened)
{
    RunFiles([] {
        uint16_t handle;
        EXPECT_FALSE(OpenFile("NONE.FNT", handle));
        EXPECT_FALSE(CreateFile("NODIR\\NEW.FNT", handle));
    });
    EXPECT_FALSE(fs::exists(Host("NONE.FNT")));
}

TEST_F(Files, ReadOnlyFileIsNeitherOpenedNorCreated)
{
    PutDiskFile("LOCKED.FNT", "keep", true);
    RunFiles([] {
        uint16_t handle;
        EXPECT_FALSE(OpenFile("LOCKED.FNT", handle));
        // Creating cuts a file to nothing, so the refusal must come before the content is touched.
        EXPECT_FALSE(CreateFile("LOCKED.FNT", handle));
    });
    EXPECT_EQ(DiskFile("LOCKED.FNT"), "keep");
}

TEST_F(Files, ShortReadIsAFailure)
{
    PutDiskFile("SHORT.FNT", "abc");
    RunFiles([] {
        uint16_t handle;
        ASSERT_TRUE(OpenFile("SHORT.FNT", handle));
        char buffer[8];
        // DOS calls a read that meets the end of the file a success with a smaller count, here 3
        // of 4, so the count has to be compared too.
        EXPECT_FALSE(ReadFile(handle, buffer, 4));
        EXPECT_TRUE(CloseFile(handle));
    });
}

TEST_F(Files, ShortWriteOnAFullDiskIsAFailure)
{
    pc.dos.SetFreeSpace(100);
    RunFiles([] {
        uint16_t handle;
        ASSERT_TRUE(CreateFile("FULL.FNT", handle));
        static const char block[3568] = {};
        // Only 100 of the 3568 bytes fit; DOS reports this as a smaller count as well, not as an
        // error.
        EXPECT_FALSE(WriteFile(handle, block, sizeof block));
        EXPECT_TRUE(CloseFile(handle));
    });
}

TEST_F(Files, WritingNothingLeavesTheFileAsItWas)
{
    PutDiskFile("SAME.FNT", "0123456789");
    RunFiles([] {
        uint16_t handle;
        ASSERT_TRUE(OpenFile("SAME.FNT", handle));
        char head[2];
        EXPECT_TRUE(ReadFile(handle, head, 2));
        // To DOS a write of zero bytes cuts the file at the current position, here 2; passed on,
        // it would leave "01".
        EXPECT_TRUE(WriteFile(handle, "", 0));
        EXPECT_TRUE(CloseFile(handle));
    });
    EXPECT_EQ(DiskFile("SAME.FNT"), "0123456789");
}

TEST_F(Files, FileSizeLeavesThePositionAtTheStart)
{
    PutDiskFile("SIZE.FNT", std::string("first") + std::string(4000, '-'));
    RunFiles([] {
        uint16_t handle;
        ASSERT_TRUE(OpenFile("SIZE.FNT", handle));
        char head[5];
        // Moves off the start first: if FileSize merely restored the position, the last read would
        // give "rst--".
        EXPECT_TRUE(ReadFile(handle, head, 2));
        uint32_t size = 0;
        EXPECT_TRUE(FileSize(handle, size));
        EXPECT_EQ(size, 4005u);
        EXPECT_TRUE(ReadFile(handle, head, 5));
        EXPECT_EQ(std::string(head, 5), "first");
        EXPECT_TRUE(CloseFile(handle));
    });
}

TEST_F(Files, DeleteRemovesTheFile)
{
    PutDiskFile("GONE.FNT", "x");
    RunFiles([] {
        EXPECT_TRUE(DeleteFile("GONE.FNT"));
        EXPECT_FALSE(DeleteFile("GONE.FNT"));
    });
    EXPECT_FALSE(fs::exists(Host("GONE.FNT")));
}

TEST_F(Files, DeviceNamesOpenAsCharacterDevices)
{
    PutDiskFile("FONT.FNT", std::string(3568, 'x'));
    RunFiles([] {
        // DOS knows a device by its base name, whatever the case, folder or extension; FONT.FNT is
        // the counterexample.
        struct Case {
            const char* name;
            bool device;
        } cases[] = {
            {"NUL", true},
            {"NUL.FNT", true},
            {"C:\\CON", true},
            {"prn", true},
            {"LPT1.FNT", true},
            {"AUX", true},
            {"COM1", true},
            {"FONT.FNT", false},
        };
        for (const auto& c : cases) {
            uint16_t handle;
            ASSERT_TRUE(OpenFile(c.name, handle)) << c.name;
            EXPECT_EQ(IsCharacterDevice(handle), c.device) << c.name;
            EXPECT_TRUE(CloseFile(handle));
        }
        EXPECT_TRUE(IsCharacterDevice(StandardOutput));
    });
    EXPECT_EQ(pc.dos.OpenFiles(), 0);
}

TEST_F(Files, RedirectedStandardOutputIsNoDevice)
{
    pc.dos.RedirectStandardOutput();
    RunFiles([] { EXPECT_FALSE(IsCharacterDevice(StandardOutput)); });
}

// The old content stays whole until the new one is closed and complete; a
// failed write takes nothing away.
TEST_F(Files, OutputReplacesAFileOnlyWhenFinished)
{
    PutDiskFile("OLD.FNT", "old content");
    RunFiles([] {
        // The failed write comes first: it must leave "old content" for the second pass, which
        // then replaces it. The other way round, the second pass would read "new".
        for (bool written : {false, true}) {
            OutputFile output;
            ASSERT_TRUE(CreateOutput("OLD.FNT", false, output));
            EXPECT_FALSE(output.Device);
            EXPECT_TRUE(WriteFile(output.Handle, "new", 3));
            uint16_t handle;
            ASSERT_TRUE(OpenFile("OLD.FNT", handle));
            char head[11];
            EXPECT_TRUE(ReadFile(handle, head, 11));
            EXPECT_EQ(std::string(head, 11), "old content");
            EXPECT_TRUE(CloseFile(handle));
            EXPECT_EQ(FinishOutput("OLD.FNT", output, written), written);
        }
    });
    EXPECT_EQ(DiskFile("OLD.FNT"), "new");
    // One entry means that neither pass left a second file behind, not even the failed one.
    EXPECT_EQ(std::distance(fs::directory_iterator(DiskFolder()), {}), 1);
}

TEST_F(Files, OutputTakesADeviceOnlyWhenAskedTo)
{
    RunFiles([] {
        OutputFile output;
        EXPECT_FALSE(CreateOutput("PRN", false, output));
        ASSERT_TRUE(CreateOutput("PRN", true, output));
        EXPECT_TRUE(output.Device);
        EXPECT_TRUE(WriteFile(output.Handle, "page", 4));
        EXPECT_TRUE(FinishOutput("PRN", output, true));
    });
    EXPECT_EQ(pc.dos.Printed(), "page");
    // Covers the refused CreateOutput too: it may not keep the device open.
    EXPECT_EQ(pc.dos.OpenFiles(), 0);
    EXPECT_TRUE(fs::is_empty(DiskFolder()));
}

TEST_F(Files, OnlyTheConsoleDeviceIsTheScreen)
{
    PutDiskFile("FILE.TXT", "x");
    RunFiles([] {
        // NUL and PRN are character devices as well, so IsScreen has to ask for more than
        // IsCharacterDevice does.
        for (const char* name : {"CON", "NUL", "PRN", "FILE.TXT"}) {
            uint16_t handle;
            ASSERT_TRUE(OpenFile(name, handle));
            EXPECT_EQ(IsScreen(handle), std::string(name) == "CON") << name;
            EXPECT_TRUE(CloseFile(handle));
        }
    });
}

TEST_F(Files, StandardOutputStaysOpenAfterClose)
{
    pc.dos.RedirectStandardOutput();
    RunFiles([] {
        EXPECT_TRUE(WriteFile(StandardOutput, "one ", 4));
        EXPECT_TRUE(CloseFile(StandardOutput));
        // A real close of the handle would make this write fail and leave only "one ".
        EXPECT_TRUE(WriteFile(StandardOutput, "two", 3));
    });
    EXPECT_EQ(pc.dos.StandardOutput(), "one two");
}

}  // namespace
