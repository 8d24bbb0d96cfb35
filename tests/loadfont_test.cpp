// LOADFONT on the simulated PC: what a load puts into plane 2 and what it
// leaves, every refusal, the switches, and the resident copy: answering the
// mode sets and ROM font loads after the program has ended, updated by a
// second /R, removed by /U only while its hook is the one in the vector.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fontformats/font_file_shape.h"
#include "loadfont/font_hook.h"
#include "tests/support/font_hook_model.h"
#include "loadfont/font_program.h"
#include "loadfont/loadfont.h"
#include "platform/sim/pc_test.h"
#include "tests/refused_font_files.h"

namespace {

// Every glyph different from the BIOS font's and from the other pattern's.
std::string FontFile(int pattern)
{
    std::string bytes;
    for (int code = 33; code <= 255; ++code)
        for (int line = 0; line < 16; ++line)
            bytes += char((code * (5 + pattern) + line * 13 + pattern) & 0xFF);
    return bytes;
}

Registers VideoCall(uint16_t ax, uint16_t bx = 0)
{
    Registers r{};
    r.AX = ax;
    r.BX = bx;
    sim::Current().CallInterrupt(0x10, r);
    return r;
}

class LoadFont : public sim::PcTest {
protected:
    LoadFont()
    {
        DiskFolder();
        ModelFontHook(pc);
        pc.dos.RedirectStandardOutput();
        PutDiskFile("ONE.FNT", FontFile(1));
        PutDiskFile("TWO.FNT", FontFile(2));
        biosFont.assign(Plane2().begin(), Plane2().begin() + 256 * 32);
        shell = pc.dos.ProgramSegment();
    }

    const sim::VideoMemory::Plane& Plane2() { return pc.video.PlaneAt(2); }

    // LOADFONT run with this command tail: its exit code and what it wrote.
    struct Result {
        sim::RunOutcome Outcome;
        std::string Output;
    };
    Result LoadFontWith(const std::string& tail)
    {
        size_t before = pc.dos.StandardOutput().size();
        sim::RunOutcome outcome = sim::RunProgram(pc, LoadFontMain, tail);
        return {outcome, pc.dos.StandardOutput().substr(before)};
    }

    // The glyphs of codes 33 to 255 in plane 2, as a font file holds them.
    std::string AdapterFont()
    {
        std::string bytes;
        for (int code = 33; code <= 255; ++code)
            bytes.append(Plane2().begin() + code * 32, Plane2().begin() + code * 32 + 16);
        return bytes;
    }
    std::string BiosFontFile()
    {
        std::string bytes;
        for (int code = 33; code <= 255; ++code)
            bytes.append(biosFont.begin() + code * 32, biosFont.begin() + code * 32 + 16);
        return bytes;
    }
    // Codes 0 to 32 whole, and the unused lines 17 to 32 of every slot.
    void ExpectRestOfPlane2AsTheBiosLoadedIt()
    {
        for (int code = 0; code < 256; ++code)
            for (int i = code <= 32 ? 0 : 16; i < 32; ++i)
                ASSERT_EQ(Plane2()[code * 32 + i], biosFont[code * 32 + i]) << "slot " << code << " byte " << i;
    }

    // A program that sets a mode or loads the ROM font, as one started later would.
    void SetMode(uint8_t mode)
    {
        sim::MakeCurrent(&pc);
        VideoCall(mode);
    }

    int ResidentBlocks()
    {
        int n = 0;
        for (const auto& b : pc.dos.Blocks())
            n += b.Owner != 0 && b.Owner != shell;
        return n;
    }

    std::vector<uint8_t> biosFont;
    uint16_t shell;  // the prefix of the shell, which owns memory too
};

TEST_F(LoadFont, PutsTheFileIntoCodes33To255AndNothingElse)
{
    Snapshot before = pc.TakeSnapshot();
    Result r = LoadFontWith(" ONE.FNT");
    EXPECT_TRUE(r.Outcome.ExitedWith(0)) << sim::Describe(r.Outcome);
    EXPECT_EQ(r.Output, "");
    EXPECT_EQ(AdapterFont(), FontFile(1));
    ExpectRestOfPlane2AsTheBiosLoadedIt();
    Snapshot after = pc.TakeSnapshot();
    EXPECT_TRUE(after.Text == before.Text && after.Dac == before.Dac &&
                after.PaletteRegisters == before.PaletteRegisters && after.CursorShape == before.CursorShape);
    EXPECT_EQ(pc.dos.OpenFiles(), 0);
    EXPECT_EQ(ResidentBlocks(), 0) << "a plain load keeps no memory";
    // Until the next mode set, which brings the BIOS font back.
    SetMode(3);
    EXPECT_EQ(AdapterFont(), BiosFontFile());
}

TEST_F(LoadFont, LoadsAReadOnlyFile)
{
    PutDiskFile("RO.FNT", FontFile(2), true);
    EXPECT_TRUE(LoadFontWith(" RO.FNT").Outcome.ExitedWith(0));
    EXPECT_EQ(AdapterFont(), FontFile(2));
}

// Refused alike with and without /R: one line, exit code 1, the adapter and
// the memory as they were.
TEST_F(LoadFont, RefusesEveryFileThatIsNotAFontFile)
{
    std::filesystem::create_directory(DiskFolder() / "FONTS");
    for (const auto& file : RefusedFontFiles()) {
        if (file.Kind == RefusedFontFile::File)
            PutDiskFile(file.Name, file.Content);
        for (std::string switches : {"", "/R "}) {
            SCOPED_TRACE(switches + file.Name);
            Snapshot before = pc.TakeSnapshot();
            auto blocks = pc.dos.Blocks();
            Result r = LoadFontWith(" " + switches + file.Name);
            EXPECT_TRUE(r.Outcome.ExitedWith(1)) << sim::Describe(r.Outcome);
            EXPECT_EQ(r.Output, file.Line + "\r\n");
            EXPECT_TRUE(pc.TakeSnapshot() == before);
            EXPECT_EQ(pc.dos.Blocks(), blocks);
            EXPECT_EQ(pc.Vector(0x10).Segment, sim::BiosVideoEntry.Segment);
            EXPECT_EQ(pc.dos.OpenFiles(), 0);
        }
    }
}

// An INT 10h handler in front of the BIOS that answers some calls itself, as
// another adapter's BIOS would.
struct OtherAdapter {
    const char* What;
    void (*Prepare)(sim::Pc& pc);
};

TEST_F(LoadFont, RefusesAnAdapterThatIsNotAVgaInA16LineColourTextMode)
{
    const OtherAdapter adapters[] = {
        {"an EGA, whose BIOS has no function 1Ah",
         [](sim::Pc& pc) {
             pc.PutHandler({0x0700, 0}, [&pc](Registers& r) {
                 if (r.AX != 0x1A00)
                     pc.CallHandler(sim::BiosVideoEntry, r);
             });
             pc.SetVector(0x10, {0x0700, 0});
         }},
        {"a VGA with a monochrome display",
         [](sim::Pc& pc) {
             pc.PutHandler({0x0700, 0}, [&pc](Registers& r) {
                 pc.CallHandler(sim::BiosVideoEntry, r);
                 if (r.AX == 0x001A)
                     r.BX = 0x0007;
             });
             pc.SetVector(0x10, {0x0700, 0});
         }},
        {"the monochrome text mode 7", [](sim::Pc& pc) { pc.WriteByte(0x40, 0x49, 7); }},
        {"a graphics mode", [](sim::Pc& pc) { pc.WriteByte(0x40, 0x49, 0x12); }},
        {"8-line cells (50 rows)", [](sim::Pc& pc) { pc.WriteByte(0x40, 0x85, 8); }},
        {"14-line cells (43 rows on an EGA)", [](sim::Pc& pc) { pc.WriteByte(0x40, 0x85, 14); }},
    };
    for (const auto& adapter : adapters) {
        SCOPED_TRACE(adapter.What);
        adapter.Prepare(pc);
        std::vector<uint8_t> plane(Plane2().begin(), Plane2().end());
        Result r = LoadFontWith(" /R ONE.FNT");
        EXPECT_TRUE(r.Outcome.ExitedWith(1)) << sim::Describe(r.Outcome);
        EXPECT_EQ(r.Output, "This needs a VGA in a colour text mode with 16-line characters.\r\n");
        EXPECT_TRUE(std::equal(plane.begin(), plane.end(), Plane2().begin()));
        EXPECT_EQ(ResidentBlocks(), 0);
        pc.SetVector(0x10, sim::BiosVideoEntry);
        pc.WriteByte(0x40, 0x49, 3);
        pc.WriteByte(0x40, 0x85, 16);
    }
}

TEST_F(LoadFont, SwitchesTakeSlashOrDashInEitherCase)
{
    for (std::string tail : {" /R ONE.FNT", " -r ONE.FNT", " ONE.FNT /r", " -R\tONE.FNT"}) {
        SCOPED_TRACE(tail);
        Result r = LoadFontWith(tail);
        EXPECT_TRUE(r.Outcome.ExitedWith(0)) << sim::Describe(r.Outcome);
        EXPECT_EQ(ResidentBlocks(), 1);
        EXPECT_TRUE(LoadFontWith(" /U").Outcome.ExitedWith(0));
        EXPECT_EQ(ResidentBlocks(), 0);
    }
}

TEST_F(LoadFont, UsageAndWrongCommandLines)
{
    struct Case {
        std::string Tail;
        int ExitCode;
        std::string FirstLine;
    };
    // The usage names the release's version, as the file VERSION has it.
    std::ifstream versionFile(VERSION_FILE);
    std::string version;
    std::getline(versionFile, version);
    const std::string usage = "LOADFONT " + version + " puts a glyphedit font file (3568 bytes) into the VGA adapter.";
    const Case cases[] = {
        {" /?", 0, usage},
        {" -?", 0, usage},
        {" ONE.FNT /?", 0, usage},
        {"", 1, "No font file named. LOADFONT /? shows how to call it."},
        {" /R", 1, "No font file named. LOADFONT /? shows how to call it."},
        {" /X ONE.FNT", 1, "Unknown switch /X. LOADFONT /? shows how to call it."},
        {" /RU ONE.FNT", 1, "Unknown switch /RU. LOADFONT /? shows how to call it."},
        {" ONE.FNT TWO.FNT", 1, "One font file at a time. LOADFONT /? shows how to call it."},
        {" /U ONE.FNT", 1, "/U takes no font file and no other switch. LOADFONT /? shows how to call it."},
        {" /U /R", 1, "/U takes no font file and no other switch. LOADFONT /? shows how to call it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tail);
        Snapshot before = pc.TakeSnapshot();
        Result r = LoadFontWith(c.Tail);
        EXPECT_TRUE(r.Outcome.ExitedWith(uint8_t(c.ExitCode))) << sim::Describe(r.Outcome);
        EXPECT_EQ(r.Output.substr(0, r.Output.find("\r\n")), c.FirstLine);
        EXPECT_TRUE(pc.TakeSnapshot() == before);
        EXPECT_EQ(ResidentBlocks(), 0);
    }
}

TEST_F(LoadFont, ResidentCopyKeepsOnlyItselfAndPutsTheFontBackAfterModeSets)
{
    uint16_t environment = 0;
    Result r = LoadFontWith(" /R ONE.FNT");
    ASSERT_TRUE(r.Outcome.ExitedWith(0)) << sim::Describe(r.Outcome);
    uint16_t paragraphs = FontHookParagraphs();
    EXPECT_EQ(r.Output, "Font resident in " + std::to_string(paragraphs) + " paragraphs (" +
                            std::to_string(paragraphs * 16) + " bytes).\r\n");
    EXPECT_EQ(paragraphs, (0x5C + 18 + FontHookCode().Size + FontFileBytes + 15) / 16);
    EXPECT_EQ(AdapterFont(), FontFile(1)) << "loaded at once too";

    // One block kept: the program's, cut to the hook; its environment freed.
    ASSERT_EQ(ResidentBlocks(), 1);
    sim::MemoryBlock kept{};
    for (const auto& b : pc.dos.Blocks())
        if (b.Owner != 0 && b.Owner != shell)
            kept = b;
    EXPECT_EQ(kept.Owner, kept.Segment);
    EXPECT_EQ(kept.Paragraphs, paragraphs);
    environment = pc.ReadWord(kept.Segment, 0x2C);
    EXPECT_EQ(environment, 0) << "the prefix still names an environment";
    EXPECT_EQ(pc.Vector(0x10).Segment, kept.Segment);

    for (uint8_t mode : {0x03, 0x02, 0x83}) {
        SCOPED_TRACE(int(mode));
        VideoCall(0x1104);  // the ROM font, as a mode set loads it
        ASSERT_EQ(AdapterFont(), FontFile(1));
        SetMode(3);
        pc.video.PlaneAt(2)[65 * 32] ^= 0xFF;
        SetMode(mode);
        EXPECT_EQ(AdapterFont(), FontFile(1));
        ExpectRestOfPlane2AsTheBiosLoadedIt();
        EXPECT_EQ(pc.bios.VideoMode(), mode & 0x7F) << "the BIOS still sets the mode";
    }
}

TEST_F(LoadFont, ResidentCopyAnswersRomFontLoadsIntoBlock0Only)
{
    ASSERT_TRUE(LoadFontWith(" /R ONE.FNT").Outcome.ExitedWith(0));
    for (uint16_t ax : {0x1104, 0x1114}) {
        SCOPED_TRACE(ax);
        // An edit since the last mode set, as glyphedit leaves one.
        pc.video.PlaneAt(2)[65 * 32] ^= 0xFF;
        VideoCall(ax, 1);  // into block 1: block 0 keeps the edit
        EXPECT_NE(AdapterFont(), FontFile(1));
        std::string block1;
        for (int code = 33; code <= 255; ++code)
            block1.append(Plane2().begin() + 0x4000 + code * 32, Plane2().begin() + 0x4000 + code * 32 + 16);
        EXPECT_EQ(block1, BiosFontFile()) << "the BIOS loaded block 1";
        VideoCall(ax, 0);
        EXPECT_EQ(AdapterFont(), FontFile(1));
    }
    // Every other call goes on to the BIOS, and the edit stays.
    pc.video.PlaneAt(2)[65 * 32] ^= 0xFF;
    VideoCall(0x0100, 0);
    Registers cx{};
    cx.AX = 0x0100;
    cx.CX = 0x2000;
    sim::Current().CallInterrupt(0x10, cx);
    EXPECT_EQ(pc.bios.CursorShape(), 0x2000);
    EXPECT_NE(AdapterFont(), FontFile(1));
}

TEST_F(LoadFont, SecondResidentLoadUpdatesTheCopyInsteadOfStacking)
{
    ASSERT_TRUE(LoadFontWith(" /R ONE.FNT").Outcome.ExitedWith(0));
    auto blocks = pc.dos.Blocks();
    Result r = LoadFontWith(" /R TWO.FNT");
    EXPECT_TRUE(r.Outcome.ExitedWith(0)) << sim::Describe(r.Outcome);
    EXPECT_EQ(r.Output, "Resident font updated.\r\n");
    EXPECT_EQ(pc.dos.Blocks(), blocks) << "no second copy, and the program's own memory freed";
    EXPECT_EQ(AdapterFont(), FontFile(2));
    SetMode(3);
    EXPECT_EQ(AdapterFont(), FontFile(2));

    // A plain load changes the screen, not the resident copy.
    EXPECT_TRUE(LoadFontWith(" ONE.FNT").Outcome.ExitedWith(0));
    EXPECT_EQ(AdapterFont(), FontFile(1));
    SetMode(3);
    EXPECT_EQ(AdapterFont(), FontFile(2));
}

TEST_F(LoadFont, RemoveGivesTheVectorAndTheMemoryBack)
{
    auto blocks = pc.dos.Blocks();
    ASSERT_TRUE(LoadFontWith(" /R ONE.FNT").Outcome.ExitedWith(0));
    Result r = LoadFontWith(" /u");
    EXPECT_TRUE(r.Outcome.ExitedWith(0)) << sim::Describe(r.Outcome);
    EXPECT_EQ(r.Output, "Resident font removed.\r\n");
    EXPECT_EQ(pc.Vector(0x10).Segment, sim::BiosVideoEntry.Segment);
    EXPECT_EQ(pc.Vector(0x10).Offset, sim::BiosVideoEntry.Offset);
    EXPECT_EQ(pc.dos.Blocks(), blocks) << "all memory free again";
    SetMode(3);
    EXPECT_EQ(AdapterFont(), BiosFontFile()) << "a program after the removal finds the BIOS font";

    r = LoadFontWith(" /U");
    EXPECT_TRUE(r.Outcome.ExitedWith(1));
    EXPECT_EQ(r.Output, "No resident font is the last hook of INT 10h: nothing removed.\r\n");
}

TEST_F(LoadFont, RemoveRefusesWhenAnotherHookCameAfterIt)
{
    ASSERT_TRUE(LoadFontWith(" /R ONE.FNT").Outcome.ExitedWith(0));
    // Another resident program's hook in front, chaining to the font's.
    FarAddress fontHook = pc.Vector(0x10);
    int calls = 0;
    pc.PutHandler({0x1F00, 0}, [&](Registers& r) {
        ++calls;
        pc.CallHandler(fontHook, r);
    });
    pc.SetVector(0x10, {0x1F00, 0});
    auto blocks = pc.dos.Blocks();

    Result r = LoadFontWith(" /U");
    EXPECT_TRUE(r.Outcome.ExitedWith(1)) << sim::Describe(r.Outcome);
    EXPECT_EQ(r.Output, "No resident font is the last hook of INT 10h: nothing removed.\r\n");
    EXPECT_EQ(pc.Vector(0x10).Segment, 0x1F00);
    EXPECT_EQ(pc.dos.Blocks(), blocks);
    calls = 0;
    SetMode(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(AdapterFont(), FontFile(1)) << "the chain still reaches the font hook";
}

// A copy that another build left: found by the signature in front of the
// entry, whatever its version. Of this layout, /R gives it the new glyphs;
// of another, /R refuses and /U removes it.
TEST_F(LoadFont, FindsACopyThatAnotherBuildLeft)
{
    auto blocks = pc.dos.Blocks();
    ASSERT_TRUE(LoadFontWith(" /R ONE.FNT").Outcome.ExitedWith(0));
    FarAddress hook = pc.Vector(0x10);
    uint16_t header = uint16_t(hook.Offset - 18);
    EXPECT_EQ(std::string(&pc.Conventional()[hook.Segment * 16 + header + 4],
                          &pc.Conventional()[hook.Segment * 16 + header + 12]),
              std::string("LOADFONT"));
    EXPECT_EQ(pc.ReadWord(hook.Segment, uint16_t(header + 16)), 18 + FontHookCode().Size) << "where the glyphs are";
    // A later version of the same layout.
    pc.WriteWord(hook.Segment, uint16_t(header + 14), 7);
    auto resident = pc.dos.Blocks();
    Result r = LoadFontWith(" /R TWO.FNT");
    EXPECT_TRUE(r.Outcome.ExitedWith(0)) << sim::Describe(r.Outcome);
    EXPECT_EQ(r.Output, "Resident font updated.\r\n");
    EXPECT_EQ(pc.dos.Blocks(), resident) << "no second copy";
    SetMode(3);
    EXPECT_EQ(AdapterFont(), FontFile(2));

    // Another layout: refused, nothing changed, and /U takes it away.
    pc.WriteWord(hook.Segment, uint16_t(header + 12), 99);
    Snapshot before = pc.TakeSnapshot();
    r = LoadFontWith(" /R ONE.FNT");
    EXPECT_TRUE(r.Outcome.ExitedWith(1)) << sim::Describe(r.Outcome);
    EXPECT_EQ(r.Output, "Another version of LOADFONT is resident: remove it with LOADFONT /U first.\r\n");
    EXPECT_TRUE(pc.TakeSnapshot() == before) << "the font is loaded only once it can stay";
    EXPECT_EQ(pc.dos.Blocks(), resident);
    EXPECT_EQ(pc.Vector(0x10).Segment, hook.Segment);
    r = LoadFontWith(" /U");
    EXPECT_TRUE(r.Outcome.ExitedWith(0)) << sim::Describe(r.Outcome);
    EXPECT_EQ(r.Output, "Resident font removed.\r\n");
    EXPECT_EQ(pc.Vector(0x10).Segment, sim::BiosVideoEntry.Segment);
    EXPECT_EQ(pc.dos.Blocks(), blocks);

    // Without the signature it is some other program's handler.
    ASSERT_TRUE(LoadFontWith(" /R ONE.FNT").Outcome.ExitedWith(0));
    pc.WriteByte(hook.Segment, uint16_t(header + 4), 'l');
    r = LoadFontWith(" /U");
    EXPECT_TRUE(r.Outcome.ExitedWith(1));
    EXPECT_EQ(r.Output, "No resident font is the last hook of INT 10h: nothing removed.\r\n");
}

}  // namespace

// The self-loading font that fontconv writes: LOADFONT's code with the
// glyphs in the program, its switches and no file name.
class FontProgram : public LoadFont {
protected:
    FontProgram()
    {
        std::string font = FontFile(3);
        std::copy(font.begin(), font.end(), FontProgramGlyphs);
    }
    Result Run(const std::string& tail)
    {
        size_t before = pc.dos.StandardOutput().size();
        sim::RunOutcome outcome = sim::RunProgram(pc, FontProgramMain, tail);
        return {outcome, pc.dos.StandardOutput().substr(before)};
    }
};

TEST_F(FontProgram, PutsItsGlyphsInAndKeepsAResidentCopyThatLoadFontKnows)
{
    auto blocks = pc.dos.Blocks();
    Result r = Run("");
    EXPECT_TRUE(r.Outcome.ExitedWith(0)) << sim::Describe(r.Outcome);
    EXPECT_EQ(r.Output, "");
    EXPECT_EQ(AdapterFont(), FontFile(3));
    ExpectRestOfPlane2AsTheBiosLoadedIt();
    SetMode(3);
    EXPECT_EQ(AdapterFont(), BiosFontFile());

    r = Run(" -r");
    ASSERT_TRUE(r.Outcome.ExitedWith(0)) << sim::Describe(r.Outcome);
    uint16_t paragraphs = FontHookParagraphs();
    EXPECT_EQ(r.Output, "Font resident in " + std::to_string(paragraphs) + " paragraphs (" +
                            std::to_string(paragraphs * 16) + " bytes).\r\n");
    EXPECT_EQ(ResidentBlocks(), 1);
    SetMode(3);
    EXPECT_EQ(AdapterFont(), FontFile(3)) << "the resident copy did not answer the mode set";
    ExpectRestOfPlane2AsTheBiosLoadedIt();

    // The same copy as LOADFONT's: its /R updates it, the program's /R again.
    EXPECT_EQ(LoadFontWith(" /R ONE.FNT").Output, "Resident font updated.\r\n");
    SetMode(3);
    EXPECT_EQ(AdapterFont(), FontFile(1));
    EXPECT_EQ(Run(" /R").Output, "Resident font updated.\r\n");
    SetMode(3);
    EXPECT_EQ(AdapterFont(), FontFile(3));
    EXPECT_EQ(ResidentBlocks(), 1);

    r = Run(" /U");
    EXPECT_TRUE(r.Outcome.ExitedWith(0)) << sim::Describe(r.Outcome);
    EXPECT_EQ(r.Output, "Resident font removed.\r\n");
    EXPECT_EQ(pc.dos.Blocks(), blocks) << "all memory free again";
    SetMode(3);
    EXPECT_EQ(AdapterFont(), BiosFontFile());
}

TEST_F(FontProgram, UsageAndRefusals)
{
    std::ifstream versionFile(VERSION_FILE);
    std::string version;
    std::getline(versionFile, version);
    const std::string usage = "A font for the VGA adapter, with LOADFONT " + version + " inside (made by fontconv).";
    const struct {
        std::string Tail;
        int ExitCode;
        std::string FirstLine;
    } cases[] = {
        {" /?", 0, usage},
        {" /R -?", 0, usage},
        {" ONE.FNT", 1, "The font is inside: no file name is taken. /? shows how to call it."},
        {" /R ONE.FNT", 1, "The font is inside: no file name is taken. /? shows how to call it."},
        {" /X", 1, "Unknown switch /X. /? shows how to call it."},
        {" /U /R", 1, "/U takes no other switch. /? shows how to call it."},
        {" /U", 1, "No resident font is the last hook of INT 10h: nothing removed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tail);
        Snapshot before = pc.TakeSnapshot();
        Result r = Run(c.Tail);
        EXPECT_TRUE(r.Outcome.ExitedWith(uint8_t(c.ExitCode))) << sim::Describe(r.Outcome);
        EXPECT_EQ(r.Output.substr(0, r.Output.find("\r\n")), c.FirstLine);
        EXPECT_TRUE(pc.TakeSnapshot() == before);
        EXPECT_EQ(ResidentBlocks(), 0);
    }
    // Every line of the usage fits the screen.
    std::string text = Run(" /?").Output;
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        EXPECT_LE(end - at, 79u) << text.substr(at, end - at);

    // A screen that cannot show the glyphs: LOADFONT's refusal.
    pc.WriteByte(0x40, 0x49, 7);
    std::vector<uint8_t> plane(Plane2().begin(), Plane2().end());
    Result r = Run(" /R");
    EXPECT_TRUE(r.Outcome.ExitedWith(1)) << sim::Describe(r.Outcome);
    EXPECT_EQ(r.Output, "This needs a VGA in a colour text mode with 16-line characters.\r\n");
    EXPECT_TRUE(std::equal(plane.begin(), plane.end(), Plane2().begin()));
    EXPECT_EQ(ResidentBlocks(), 0);
}
