// GLYPHEDT and LOGOGLOW on PCs without a VGA, which DOSBox emulates
// (machine=hercules, cga, tandy, pcjr, ega): each says in one line that it
// needs a VGA and ends with exit code 1, and the screen stays as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/dosbox.h"

namespace {

std::string FileText(const Machine& box, const std::string& name)
{
    std::vector<uint8_t> bytes = box.ReadDriveFile(name);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(NoVga, ProgramsRefuseThePcAndLeaveItsScreen)
{
    for (const char* type : {"hercules", "cga", "tandy", "pcjr", "ega"}) {
        SCOPED_TRACE(type);
        DosBox box(std::string("no_vga_") + type);
        box.SetMachineType(type);
        for (const char* program : {"GLYPHEDT.COM", "LOGOGLOW.COM", "WAITKEY.COM"})
            box.Install(program);
        std::vector<std::string> batch = {"ECHO The screen before the programs.", "WAITKEY"};
        for (const std::string& line : box.RunAndRecordExitCode("GLYPHEDT > GLYPH.TXT", "EXG.TXT"))
            batch.push_back(line);
        for (const std::string& line : box.RunAndRecordExitCode("LOGOGLOW > LOGO.TXT", "EXL.TXT"))
            batch.push_back(line);
        batch.push_back("WAITKEY");
        box.Start(batch);

        Picture before = box.WaitSettled();
        box.Keys({"x"});
        // Both have run once the second exit code is on the drive; the
        // second WAITKEY then holds their screen.
        auto deadline = std::chrono::steady_clock::now() + WaitBound;
        while (!box.DriveFileExists("EXL.TXT") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(box.DriveFileExists("EXL.TXT")) << "the programs did not end (a hang on this PC?)";
        Picture after = box.WaitSettled();
        // The cursor blinks where the ECHO left it, at the start of row 2.
        PixelMask cursor{0, after.Height / 25, after.Width / 80, after.Height / 25};
        PictureDifference difference = ComparePictures(before, after, {cursor});
        EXPECT_EQ(difference.Pixels, 0) << "the screen changed: " << difference.Describe() << " (" << before.Path
                                        << ", " << after.Path << ")";
        box.Keys({"x"});
        box.WaitForEnd();

        EXPECT_EQ(box.ExitCode("EXG.TXT"), 1);
        EXPECT_EQ(FileText(box, "GLYPH.TXT"), "GLYPHEDT needs a VGA with a colour display.\r\n");
        EXPECT_EQ(box.ExitCode("EXL.TXT"), 1);
        EXPECT_EQ(FileText(box, "LOGO.TXT"), "LOGOGLOW needs a VGA with a colour display.\r\n");
    }
}
