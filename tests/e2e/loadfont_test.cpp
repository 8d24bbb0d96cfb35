// LOADFONT.COM on each PC: a font loaded, lost at the next mode set of a
// program started after it, kept across it and a ROM font load when resident, a second resident
// load that changes the kept font, the removal after which a program finds
// the BIOS font again, and every refused file with its line and exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../refused_font_files.h"
#include "machine.h"
#include "scenario.h"
#include "snapshot.h"

namespace {

std::vector<uint8_t> FontFile(int pattern)
{
    std::vector<uint8_t> bytes;
    for (int code = 33; code <= 255; ++code)
        for (int line = 0; line < 16; ++line)
            bytes.push_back(uint8_t((code * (5 + pattern) + line * 13 + pattern) & 0xFF));
    return bytes;
}

// Codes 33 to 255 of a dump, as a font file holds them.
std::vector<uint8_t> FontOf(const Snapshot& state)
{
    std::vector<uint8_t> bytes;
    for (int code = 33; code <= 255; ++code) {
        auto glyph = GlyphOf(state, code);
        bytes.insert(bytes.end(), glyph.begin(), glyph.end());
    }
    return bytes;
}

// Slots 0 to 32 whole and the unused half of every slot.
bool SameOutside33To255(const Snapshot& a, const Snapshot& b)
{
    for (int i = 0; i < 256 * 32; ++i)
        if ((i < 33 * 32 || i % 32 >= 16) && a.Font[i] != b.Font[i])
            return false;
    return true;
}

std::string Text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

Snapshot Dump(const Machine& box, const std::string& name)
{
    auto state = ReadSnapshotFile((box.Drive() / name).string());
    if (!state)
        throw std::runtime_error(name + " is missing or short");
    return *state;
}

// Batch lines: a LOADFONT command with its output to OUTn.TXT and its exit
// code to EXITn.TXT... labelled by n.
std::vector<std::string> Step(const Machine& box, int n, const std::string& arguments)
{
    return box.RunAndRecordExitCode("LOADFONT " + arguments + " > OUT" + std::to_string(n) + ".TXT",
                                    "X" + std::to_string(n) + ".TXT");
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
        {2, 0, ""},  // the paragraphs, checked below
        {3, 0, "Resident font updated.\r\n"},
        {4, 0, "Resident font removed.\r\n"},
        {5, 1, "No resident font is the last hook of INT 10h: nothing removed.\r\n"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(s.Step));
        EXPECT_EQ(box.ExitCode("X" + std::to_string(s.Step) + ".TXT"), s.ExitCode);
        if (s.Step != 2)
            EXPECT_EQ(Text(box.ReadDriveFile("OUT" + std::to_string(s.Step) + ".TXT")), s.Output);
    }
    std::string resident = Text(box.ReadDriveFile("OUT2.TXT"));
    EXPECT_TRUE(resident.starts_with("Font resident in ") && resident.ends_with(" bytes).\r\n")) << resident;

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
        EXPECT_EQ(box.ExitCode("X" + std::to_string(i) + ".TXT"), 1);
        EXPECT_EQ(Text(box.ReadDriveFile("OUT" + std::to_string(i) + ".TXT")), files[i].Line + "\r\n");
    }
    EXPECT_TRUE(Dump(box, "END.BIN").Font == Dump(box, "START.BIN").Font) << "a refused file reached the adapter";
}

}  // namespace
