// LOADFONT.COM on each PC: a font loaded, lost at the next mode set of a
// program started after it, kept across it and a ROM font load when resident, a second resident
// load that changes the kept font, the removal after which a program finds
// the BIOS font again, and every refused file with its line and exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/refused_font_files.h"
#include "tests/e2e/font_checks.h"
#include "loadfont/font_hook.h"
#include "tests/e2e/machine.h"
#include "tests/e2e/scenario.h"
#include "snapshot/snapshot.h"

namespace {

std::vector<std::string> Lines(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string> lines;
    std::string text = Text(bytes);
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

Snapshot Dump(const Machine& box, const std::string& name)
{
    auto state = ReadSnapshotFile((box.Drive() / name).string());
    if (!state)
        throw std::runtime_error(name + " is missing or short");
    return *state;
}

// The file of step n's exit code: XA.TXT, XB.TXT..., whose first four
// characters differ, as the batch's labels need (X1 and X10 would not).
std::string ExitFile(int n)
{
    return std::string("X") + char('A' + n) + ".TXT";
}

// Batch lines: a LOADFONT command with its output to OUTn.TXT and its exit
// code to ExitFile(n).
std::vector<std::string> Step(const Machine& box, int n, const std::string& arguments)
{
    return box.RunAndRecordExitCode("LOADFONT " + arguments + " > OUT" + std::to_string(n) + ".TXT", ExitFile(n));
}

TEST(LoadFont, KeepsTheFontAcrossModeSetsOnlyWhileResident)
{
    auto machine = MakeMachine("loadfont_resident");
    Machine& box = *machine;
    for (const char* program : {"LOADFONT.COM", "SETMODE.COM", "STATEDMP.COM"})
        box.Install(program);
    box.WriteDriveFile("ONE.FNT", FontFile(1));
    box.WriteDriveFile("TWO.FNT", FontFile(2));
    std::vector<std::string> batch = {"STATEDMP START.BIN"};
    auto add = [&](const std::vector<std::string>& lines) { batch.insert(batch.end(), lines.begin(), lines.end()); };
    add(Step(box, 1, "ONE.FNT"));
    add({"STATEDMP LOADED.BIN", "SETMODE", "STATEDMP PLAIN.BIN"});
    add(Step(box, 2, "/R ONE.FNT"));
    add({"STATEDMP RES.BIN", "SETMODE", "STATEDMP KEPT.BIN", "SETMODE ROMFONT", "STATEDMP ROM.BIN"});
    add(Step(box, 3, "-r TWO.FNT"));
    add({"SETMODE", "STATEDMP NEWER.BIN"});
    add(Step(box, 4, "/U"));
    add({"SETMODE", "STATEDMP GONE.BIN"});
    add(Step(box, 5, "/u"));
    box.Start(batch);
    box.WaitForEnd();

    Snapshot start = Dump(box, "START.BIN");
    struct Expected {
        int Step;
        int ExitCode;
        std::string Output;
    };
    const Expected steps[] = {
        {1, 0, ""},
        {2, 0, ResidentLine()},
        {3, 0, "Resident font updated.\r\n"},
        {4, 0, "Resident font removed.\r\n"},
        {5, 1, "No resident font is the last hook of INT 10h: nothing removed.\r\n"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(s.Step));
        EXPECT_EQ(box.ExitCode(ExitFile(s.Step)), s.ExitCode);
        EXPECT_EQ(Text(box.ReadDriveFile("OUT" + std::to_string(s.Step) + ".TXT")), s.Output);
    }

    Snapshot loaded = Dump(box, "LOADED.BIN");
    EXPECT_EQ(FontOf(loaded), FontFile(1));
    EXPECT_TRUE(SameOutside33To255(loaded, start));
    EXPECT_TRUE(loaded.Text == start.Text) << "a plain load writes nothing on the screen";
    EXPECT_EQ(FontOf(Dump(box, "PLAIN.BIN")), FontOf(start)) << "without /R the mode set brings the BIOS font";
    EXPECT_EQ(FontOf(Dump(box, "RES.BIN")), FontFile(1));
    Snapshot kept = Dump(box, "KEPT.BIN");
    EXPECT_EQ(FontOf(kept), FontFile(1)) << "the resident copy did not answer the mode set";
    EXPECT_TRUE(SameOutside33To255(kept, start));
    EXPECT_EQ(FontOf(Dump(box, "ROM.BIN")), FontFile(1)) << "the resident copy did not answer AX=1104h";
    EXPECT_EQ(FontOf(Dump(box, "NEWER.BIN")), FontFile(2));
    EXPECT_EQ(FontOf(Dump(box, "GONE.BIN")), FontOf(start)) << "after /U a program finds the BIOS font";
}

TEST(LoadFont, RefusesEveryFileThatIsNotAFontFile)
{
    auto machine = MakeMachine("loadfont_refused");
    Machine& box = *machine;
    box.Install("LOADFONT.COM");
    box.Install("STATEDMP.COM");
    std::filesystem::create_directory(box.Drive() / "FONTS");
    std::vector<std::string> batch = {"STATEDMP START.BIN"};
    auto files = RefusedFontFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].Kind == RefusedFontFile::File)
            box.WriteDriveFile(files[i].Name, std::vector<uint8_t>(files[i].Content.begin(), files[i].Content.end()));
        auto lines = Step(box, int(i), "/R " + files[i].Name);
        batch.insert(batch.end(), lines.begin(), lines.end());
    }
    batch.push_back("STATEDMP END.BIN");
    box.Start(batch);
    box.WaitForEnd();
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].Name);
        EXPECT_EQ(box.ExitCode(ExitFile(int(i))), 1);
        EXPECT_EQ(Text(box.ReadDriveFile("OUT" + std::to_string(i) + ".TXT")), files[i].Line + "\r\n");
    }
    EXPECT_TRUE(Dump(box, "END.BIN").Font == Dump(box, "START.BIN").Font) << "a refused file reached the adapter";
}

// HOOKTEST's lines with and without the resident copy: every mode set and
// ROM font load of its table, the registers and flags of calls that the hook
// passes on or answers, and the free memory before, during and after.
TEST(LoadFont, ResidentCopyAnswersTextModesOnlyAndKeepsRegistersAndMemory)
{
    auto machine = MakeMachine("loadfont_hook");
    Machine& box = *machine;
    for (const char* program : {"LOADFONT.COM", "HOOKTEST.COM"})
        box.Install(program);
    box.WriteDriveFile("ONE.FNT", FontFile(1));
    std::vector<std::string> batch = {"HOOKTEST FREE > FREE1.TXT", "HOOKTEST MODES ONE.FNT > PLAIN.TXT",
                                      "HOOKTEST REGS > REGS1.TXT"};
    auto add = [&](const std::vector<std::string>& lines) { batch.insert(batch.end(), lines.begin(), lines.end()); };
    add(box.RunAndRecordExitCode("LOADFONT /R ONE.FNT > LOG.TXT", "XR.TXT"));
    // Read back by DOS while the copy is resident: DOSBox writes a file only
    // once its last handle is closed.
    add({"TYPE LOG.TXT > TYPED.TXT", "HOOKTEST FREE > FREE2.TXT", "HOOKTEST MODES ONE.FNT > HOOKED.TXT",
         "HOOKTEST REGS > REGS2.TXT"});
    add(box.RunAndRecordExitCode("LOADFONT /U > OUTU.TXT", "XU.TXT"));
    add({"HOOKTEST FREE > FREE3.TXT"});
    box.Start(batch);
    box.WaitForEnd();

    EXPECT_EQ(box.ExitCode("XR.TXT"), 0);
    EXPECT_EQ(Text(box.ReadDriveFile("LOG.TXT")), ResidentLine());
    EXPECT_EQ(Text(box.ReadDriveFile("TYPED.TXT")), ResidentLine()) << "the redirected line did not reach the file";
    EXPECT_EQ(box.ExitCode("XU.TXT"), 0);
    EXPECT_EQ(Text(box.ReadDriveFile("OUTU.TXT")), "Resident font removed.\r\n");

    // Served: the text modes 0, 1, 2, 3, 7 and 83h, and ROM font loads into
    // block 0 in a text mode; with the registers as the BIOS leaves them.
    // Not served: mode 12h, with or without a ROM font load, and a load into
    // block 1.
    auto plain = Lines(box.ReadDriveFile("PLAIN.TXT"));
    auto hooked = Lines(box.ReadDriveFile("HOOKED.TXT"));
    ASSERT_EQ(plain.size(), 12u) << Text(box.ReadDriveFile("PLAIN.TXT"));
    ASSERT_EQ(hooked.size(), plain.size()) << Text(box.ReadDriveFile("HOOKED.TXT"));
    for (size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(plain[i] + " | " + hooked[i]);
        std::string step = plain[i].substr(0, plain[i].find(':'));
        bool graphics = step.starts_with("mode 12");
        bool block1 = step.ends_with("BL=01");
        size_t glyphs = plain[i].find(" F=");
        EXPECT_EQ(plain[i].substr(0, glyphs), hooked[i].substr(0, glyphs)) << "the hook changed the registers";
        if (graphics) {
            EXPECT_EQ(hooked[i], plain[i]) << "the hook wrote into a graphics mode";
        } else if (block1) {
            // DOSBox loads the ROM font into block 0 whatever BL says, and the
            // hook leaves a load into block 1 alone; elsewhere block 0 keeps
            // the hook's font from the mode set before.
            if (box.Name() == "DOSBox")
                EXPECT_EQ(hooked[i], plain[i]);
            else
                EXPECT_EQ(hooked[i].substr(glyphs), " F=file");
        } else {
            EXPECT_NE(plain[i].substr(glyphs), " F=file");
            EXPECT_EQ(hooked[i].substr(glyphs), " F=file") << "the mode set or font load was not answered";
        }
    }
    EXPECT_EQ(Text(box.ReadDriveFile("REGS2.TXT")), Text(box.ReadDriveFile("REGS1.TXT")))
        << "a call returned other registers or flags through the hook";
    EXPECT_EQ(Lines(box.ReadDriveFile("REGS1.TXT")).size(), 20u);

    auto freeParagraphs = [&](const char* file) {
        std::string line = Text(box.ReadDriveFile(file));
        return std::stoi(line.substr(line.find(':') + 1));
    };
    int before = freeParagraphs("FREE1.TXT"), resident = freeParagraphs("FREE2.TXT");
    EXPECT_EQ(freeParagraphs("FREE3.TXT"), before) << "/U did not give all the memory back";
    // The copy's block and the control block in front of it; the freed
    // environment is a hole of its own, before them.
    EXPECT_EQ(before - resident, FontHookParagraphs() + 1) << before << " then " << resident;
}

// LOADFNTV is a later version with the same layout of the font hook,
// LOADFNTL one with another layout: each finds the copy that the other
// build left, by the signature; /R updates a copy of its own layout and
// refuses another, /U removes either.
TEST(LoadFont, FindsTheCopyThatAnotherBuildLeft)
{
    auto machine = MakeMachine("loadfont_versions");
    Machine& box = *machine;
    for (const char* program : {"LOADFONT.COM", "LOADFNTV.COM", "LOADFNTL.COM", "SETMODE.COM", "STATEDMP.COM",
                                "HOOKTEST.COM"})
        box.Install(program);
    box.WriteDriveFile("ONE.FNT", FontFile(1));
    box.WriteDriveFile("TWO.FNT", FontFile(2));
    std::vector<std::string> batch = {"STATEDMP START.BIN", "HOOKTEST FREE > FREE1.TXT"};
    auto add = [&](const std::vector<std::string>& lines) { batch.insert(batch.end(), lines.begin(), lines.end()); };
    auto step = [&](int n, const std::string& command) {
        add(box.RunAndRecordExitCode(command + " > OUT" + std::to_string(n) + ".TXT", ExitFile(n)));
    };
    step(1, "LOADFONT /R ONE.FNT");
    step(2, "LOADFNTV /R TWO.FNT");
    add({"SETMODE", "STATEDMP V.BIN"});
    step(3, "LOADFNTL /R ONE.FNT");
    add({"SETMODE", "STATEDMP L.BIN"});
    step(4, "LOADFNTL /U");
    add({"SETMODE", "STATEDMP GONE.BIN", "HOOKTEST FREE > FREE2.TXT"});
    step(5, "LOADFNTL /R ONE.FNT");
    step(6, "LOADFONT /R TWO.FNT");
    add({"SETMODE", "STATEDMP L2.BIN"});
    step(7, "LOADFONT /U");
    add({"SETMODE", "STATEDMP GONE2.BIN", "HOOKTEST FREE > FREE3.TXT"});
    box.Start(batch);
    box.WaitForEnd();

    const std::string refused = "Another version of LOADFONT is resident: remove it with LOADFONT /U first.\r\n";
    const std::pair<int, std::string> steps[] = {
        {0, ResidentLine()},
        {0, "Resident font updated.\r\n"},
        {1, refused},
        {0, "Resident font removed.\r\n"},
        {0, ResidentLine()},
        {1, refused},
        {0, "Resident font removed.\r\n"},
    };
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        EXPECT_EQ(box.ExitCode(ExitFile(n)), steps[n - 1].first);
        EXPECT_EQ(Text(box.ReadDriveFile("OUT" + std::to_string(n) + ".TXT")), steps[n - 1].second);
    }
    Snapshot start = Dump(box, "START.BIN");
    EXPECT_EQ(FontOf(Dump(box, "V.BIN")), FontFile(2)) << "the later version did not update the copy";
    EXPECT_EQ(FontOf(Dump(box, "L.BIN")), FontFile(2)) << "a refused /R changed the copy";
    EXPECT_EQ(FontOf(Dump(box, "GONE.BIN")), FontOf(start));
    EXPECT_EQ(FontOf(Dump(box, "L2.BIN")), FontFile(1)) << "a refused /R changed the copy";
    EXPECT_EQ(FontOf(Dump(box, "GONE2.BIN")), FontOf(start));
    EXPECT_EQ(Text(box.ReadDriveFile("FREE2.TXT")), Text(box.ReadDriveFile("FREE1.TXT")));
    EXPECT_EQ(Text(box.ReadDriveFile("FREE3.TXT")), Text(box.ReadDriveFile("FREE1.TXT")));
}

}  // namespace
