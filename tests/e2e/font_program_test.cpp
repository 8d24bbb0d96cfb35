// The self-loading font, the .COM that fontconv writes, on each PC: its font
// in the adapter when it runs, lost at the next mode set, kept across mode
// sets and a ROM font load with /R, replaced by a second font's /R, freed by
// /U (all of its memory back), its usage and its refusals; and its resident
// copy is LOADFONT's, which LOADFONT removes.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/font_checks.h"
#include "loadfont/font_hook.h"
#include "tests/e2e/machine.h"
#include "tests/support/process.h"
#include "tests/e2e/scenario.h"
#include "snapshot/snapshot.h"
#include "generated/version.h"

namespace {

// Runs one DOS batch per PC and judges it afterwards from the files it left behind. The host makes
// two .COM programs with fontconv, the batch calls them in eleven numbered steps, and between
// steps it dumps the adapter and records free memory. Each step leaves an output file and an exit
// code file, both found again by step number. The steps share one machine, so each starts from the
// resident copy, or the lack of one, that the step before left.
Snapshot Dump(const Machine& box, const std::string& name)
{
    auto state = ReadSnapshotFile((box.Drive() / name).string());
    if (!state)
        throw std::runtime_error(name + " is missing or short");
    return *state;
}

// What fontconv writes for a font file, made in the run's folder.
std::vector<uint8_t> FontProgram(const Machine& box, const std::vector<uint8_t>& font, const std::string& name)
{
    // Both files stay in the run's folder on the host; the caller puts the returned bytes on the
    // DOS drive under a name of its own.
    std::filesystem::path input = box.Folder() / (name + ".FNT"), output = box.Folder() / (name + ".COM");
    // The unnamed stream is destroyed at the end of this statement, which closes the file, so
    // fontconv reads it complete.
    std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(font.data()), std::streamsize(font.size()));
    std::string log = (box.Folder() / "fontconv.log").string();
    if (RunCommand({FONTCONV_PATH, input.string(), output.string()}, {}, log, std::chrono::seconds(30)) != 0)
        throw std::runtime_error("fontconv did not write " + output.string());
    std::ifstream in(output, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A letter keeps the names distinct within their first four characters: step 1 gives XB.TXT, step
// 11 XL.TXT. It holds for n from 0 to 25.
std::string ExitFile(int n)
{
    return std::string("X") + char('A' + n) + ".TXT";
}

TEST(FontProgram, PutsItsFontInKeepsItWhileResidentAndFreesIt)
{
    auto machine = MakeMachine("font_program");
    Machine& box = *machine;
    for (const char* program : {"LOADFONT.COM", "SETMODE.COM", "STATEDMP.COM", "HOOKTEST.COM"})
        box.Install(program);
    box.WriteDriveFile("FONTONE.COM", FontProgram(box, FontFile(1), "FONTONE"));
    box.WriteDriveFile("FONTTWO.COM", FontProgram(box, FontFile(2), "FONTTWO"));
    // Both baselines must come before any font program runs; later dumps and free memory counts
    // are compared with them.
    std::vector<std::string> batch = {"STATEDMP START.BIN", "HOOKTEST FREE > FREE1.TXT"};
    // Lines are only collected here; nothing runs before box.Start.
    auto add = [&](const std::vector<std::string>& lines) { batch.insert(batch.end(), lines.begin(), lines.end()); };
    auto step = [&](int n, const std::string& command) {
        add(box.RunAndRecordExitCode(command + " > OUT" + std::to_string(n) + ".TXT", ExitFile(n)));
    };
    step(1, "FONTONE");
    // LOADED.BIN has to be taken before SETMODE, which replaces a font that has no resident copy
    // behind it.
    add({"STATEDMP LOADED.BIN", "SETMODE", "STATEDMP PLAIN.BIN"});
    step(2, "FONTONE /R");
    add({"HOOKTEST FREE > FREE2.TXT", "SETMODE", "STATEDMP KEPT.BIN", "SETMODE ROMFONT", "STATEDMP ROM.BIN"});
    // The other spelling of the switch, and the copy that FONTONE left: it is updated in place,
    // not joined by a second one.
    step(3, "FONTTWO -r");
    add({"SETMODE", "STATEDMP NEWER.BIN"});
    // The copy holds FONTTWO's font by now, yet FONTONE removes it.
    step(4, "FONTONE /U");
    add({"SETMODE", "STATEDMP GONE.BIN", "HOOKTEST FREE > FREE3.TXT"});
    step(5, "FONTONE /u");
    step(6, "FONTONE /?");
    // Steps 7 to 9 must be refused without leaving a copy. Had /R in step 9 taken effect, step 10
    // would report an update instead of a new resident font.
    step(7, "FONTONE ONE.FNT");
    step(8, "FONTONE /X");
    step(9, "FONTONE /R /U");
    step(10, "FONTTWO /R");
    step(11, "LOADFONT /U");
    add({"SETMODE", "STATEDMP GONE2.BIN", "HOOKTEST FREE > FREE4.TXT"});
    box.Start(batch);
    box.WaitForEnd();

    // Exit code and exact output of step n, in row n - 1.
    const std::pair<int, std::string> steps[] = {
        {0, ""},
        {0, ResidentLine()},
        {0, "Resident font updated.\r\n"},
        {0, "Resident font removed.\r\n"},
        {1, "No resident font is the last hook of INT 10h: nothing removed.\r\n"},
        {0, ""},  // the usage, below
        {1, "The font is inside: no file name is taken. /? shows how to call it.\r\n"},
        {1, "Unknown switch /X. /? shows how to call it.\r\n"},
        {1, "/U takes no other switch. /? shows how to call it.\r\n"},
        {0, ResidentLine()},
        {0, "Resident font removed.\r\n"},
    };
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        EXPECT_EQ(box.ExitCode(ExitFile(n)), steps[n - 1].first);
        if (n != 6) {
            EXPECT_EQ(Text(box.ReadDriveFile("OUT" + std::to_string(n) + ".TXT")), steps[n - 1].second);
        }
    }
    std::string usage = Text(box.ReadDriveFile("OUT6.TXT"));
    EXPECT_TRUE(usage.starts_with("A font for the VGA adapter, with LOADFONT " RELEASE_VERSION " inside")) << usage;
    // The line break and two blanks before each switch demand a usage line of its own, not a mere
    // mention in the text.
    for (const char* word : {"\r\n  /R ", "\r\n  /U ", "\r\n  /? "})
        EXPECT_NE(usage.find(word), std::string::npos) << word;

    Snapshot start = Dump(box, "START.BIN");
    Snapshot loaded = Dump(box, "LOADED.BIN");
    EXPECT_EQ(FontOf(loaded), FontFile(1)) << "the program did not put its font into the adapter";
    EXPECT_TRUE(SameOutside33To255(loaded, start));
    EXPECT_TRUE(loaded.Text == start.Text) << "a plain load writes nothing on the screen";
    EXPECT_EQ(FontOf(Dump(box, "PLAIN.BIN")), FontOf(start)) << "without /R the mode set brings the BIOS font";
    Snapshot kept = Dump(box, "KEPT.BIN");
    EXPECT_EQ(FontOf(kept), FontFile(1)) << "the resident copy did not answer the mode set";
    EXPECT_TRUE(SameOutside33To255(kept, start));
    EXPECT_EQ(FontOf(Dump(box, "ROM.BIN")), FontFile(1)) << "the resident copy did not answer AX=1104h";
    EXPECT_EQ(FontOf(Dump(box, "NEWER.BIN")), FontFile(2)) << "the second program's /R did not update the copy";
    EXPECT_EQ(FontOf(Dump(box, "GONE.BIN")), FontOf(start)) << "after /U a program finds the BIOS font";
    EXPECT_EQ(FontOf(Dump(box, "GONE2.BIN")), FontOf(start)) << "LOADFONT /U left the program's copy";

    // Reads the number after the colon of HOOKTEST's line; stoi throws if no number is there.
    auto freeParagraphs = [&](const char* file) {
        std::string line = Text(box.ReadDriveFile(file));
        return std::stoi(line.substr(line.find(':') + 1));
    };
    int before = freeParagraphs("FREE1.TXT");
    // The extra paragraph is the control block that DOS keeps in front of a memory block: a hook
    // of 250 paragraphs must cost 251.
    EXPECT_EQ(before - freeParagraphs("FREE2.TXT"), FontHookParagraphs() + 1) << "the resident copy's memory";
    EXPECT_EQ(freeParagraphs("FREE3.TXT"), before) << "/U did not give all the memory back";
    EXPECT_EQ(freeParagraphs("FREE4.TXT"), before) << "LOADFONT /U did not give all the memory back";
}

}  // namespace
