// The real-mode backend and the VGA services on an emulated PC: PLATTEST.COM
// and VGATEST.COM on each PC, judged by the reports they write, their exit
// codes and the file written through DOS.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/machine.h"

namespace {

// A text file of the drive as lines, without their CR LF.
std::vector<std::string> Lines(const Machine& box, const std::string& name)
{
    std::vector<uint8_t> bytes = box.ReadDriveFile(name);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// The first line that starts with prefix; empty when there is none.
std::string LineStartingWith(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (const auto& line : lines)
        if (line.rfind(prefix, 0) == 0)
            return line;
    return "";
}

}  // namespace

// Four runs (see plattest.cpp): all checks, a break under the watch, a break
// through the console, and a last run that finds .bss cleared and the break
// vectors as they were before the first.
TEST(DosPlatform, BackendOnThePc)
{
    struct Run {
        const char* Command;
        const char* Output;
        const char* ExitCodeFile;
        int ExitCode;
    };
    const Run runs[] = {
        {"PLATTEST", "OUTA.TXT", "EXA.TXT", 0},
        {"PLATTEST BREAK", "OUTB.TXT", "EXB.TXT", 255},
        {"PLATTEST CBREAK", "OUTD.TXT", "EXD.TXT", 255},
        {"PLATTEST AFTER", "OUTC.TXT", "EXC.TXT", 0},
    };
    auto machine = MakeMachine("plattest");
    Machine& box = *machine;
    box.Install("PLATTEST.COM");
    std::vector<std::string> batch;
    for (const Run& run : runs) {
        auto lines = box.RunAndRecordExitCode(std::string(run.Command) + " > " + run.Output, run.ExitCodeFile);
        batch.insert(batch.end(), lines.begin(), lines.end());
    }
    box.Start(batch);
    box.WaitForEnd();

    for (const Run& run : runs)
        EXPECT_EQ(box.ExitCode(run.ExitCodeFile), run.ExitCode)
            << run.Command << " wrote:\n"
            << Joined(Lines(box, run.Output));

    std::vector<std::string> checks = Lines(box, "OUTA.TXT");
    EXPECT_EQ(LineStartingWith(checks, "failed checks:"), "failed checks: 0000") << Joined(checks);
    EXPECT_EQ(LineStartingWith(checks, "FAIL"), "") << Joined(checks);

    std::vector<std::string> after = Lines(box, "OUTC.TXT");
    EXPECT_EQ(LineStartingWith(after, "bss:"), "bss: zero") << Joined(after);
    std::string vectorsBefore = LineStartingWith(checks, "vectors:");
    EXPECT_NE(vectorsBefore, "") << Joined(checks);
    EXPECT_EQ(LineStartingWith(after, "vectors:"), vectorsBefore) << "the break vectors after the runs";

    std::vector<uint8_t> everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.push_back(uint8_t(i));
    EXPECT_EQ(box.ReadDriveFile("DATA.BIN"), everyByte) << "DATA.BIN as the host sees it";
}

// Every line of the report is a check that passed: "ok <name>", none "FAIL",
// but the one of a DAC that keeps more than six bits, on a PC known for it.
TEST(VgaServices, OnThePc)
{
    auto machine = MakeMachine("vgatest");
    Machine& box = *machine;
    box.Install("VGATEST.COM");
    box.Start({"VGATEST"});
    box.WaitForEnd();

    std::vector<std::string> report = Lines(box, "VGATEST.TXT");
    ASSERT_FALSE(report.empty()) << "VGATEST.COM wrote no report";
    for (const auto& line : report) {
        if (line.ends_with(" dac-entry-low-six-bits"))
            EXPECT_EQ(line, box.DacKeepsSixBits() ? "ok dac-entry-low-six-bits" : "FAIL dac-entry-low-six-bits");
        else
            EXPECT_EQ(line.rfind("ok ", 0), 0u) << line;
    }
}
