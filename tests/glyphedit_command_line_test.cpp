// glyphedit with a font file named on its command line: the file's glyphs
// are the font the editor starts from, and a file that LOADFONT would
// refuse is refused in the same words before the screen is touched.
#include <gtest/gtest.h>

#include <string>

#include "glyphedit/editor.h"
#include "loadfont/loadfont.h"
#include "tests/other_adapters.h"
#include "platform/sim/pc_test.h"
#include "tests/refused_font_files.h"

namespace {

namespace Keys = sim::Keys;

// The file has no header: 223 glyphs of 16 bytes, 3568 in all, beginning with code 33. Code 65
// thus starts at byte 512, and its first byte is (715 + 3) & 0xFF = 0xCE.
std::string FontFile()
{
    std::string bytes;
    for (int code = 33; code <= 255; ++code)
        for (int line = 0; line < 16; ++line)
            bytes += char((code * 11 + line * 7 + 3) & 0xFF);
    return bytes;
}

class EditorCommandLine : public sim::PcTest {
protected:
    EditorCommandLine()
    {
        DiskFolder();
        // With the output redirected, a program's messages can be compared as text while the same
        // test expects the screen to stay as it was.
        pc.dos.RedirectStandardOutput();
    }

    std::string AdapterGlyph(int code)
    {
        const auto& plane = pc.video.PlaneAt(2);
        return std::string(plane.begin() + code * 32, plane.begin() + code * 32 + 16);
    }
    // Gathers the glyphs in the layout of FontFile(), so that adapter and file compare as whole
    // strings.
    std::string AdapterFont()
    {
        std::string bytes;
        for (int code = 33; code <= 255; ++code)
            bytes += AdapterGlyph(code);
        return bytes;
    }
};

TEST_F(EditorCommandLine, EditsTheFontOfTheFileAndHomeGivesBackItsGlyph)
{
    // The file says nothing about codes 0 to 32, so their glyphs are kept here to show at the end
    // that loading and editing left them alone.
    PutDiskFile("MINE.FNT", FontFile());
    std::string codes0To32;
    for (int code = 0; code <= 32; ++code)
        codes0To32 += AdapterGlyph(code);

    // Title, then the editor on A: toggle its top-left pixel.
    for (sim::Key key : {Keys::Space, Keys::Space})
        pc.keyboard.Press(key);
    // The first Space passes the title and the second toggles the pixel. Then the keys run out, so
    // the run stops with the editor still open and its change can be seen in the adapter.
    sim::RunOutcome outcome = sim::RunProgram(pc, GlyphEditMain, " MINE.FNT");
    ASSERT_EQ(outcome.kind, sim::RunOutcome::Kind::WaitingForKey) << sim::Describe(outcome);
    std::string a = FontFile().substr((65 - 33) * 16, 16);
    // The leftmost pixel is bit 7 of a row, so the first byte of A goes from 0xCE to 0x4E.
    a[0] = char(a[0] ^ 0x80);
    EXPECT_EQ(AdapterGlyph(65), a);

    // Home, then Esc: the glyph of the file, not the BIOS's, comes back.
    for (sim::Key key : {Keys::Space, Keys::Space, Keys::Home, Keys::Escape})
        pc.keyboard.Press(key);
    // The adapter still holds the toggled A from the first run. The file's font must be loaded
    // again, and Home must undo the new toggle, for the whole font to match the file.
    outcome = sim::RunProgram(pc, GlyphEditMain, " MINE.FNT");
    EXPECT_TRUE(outcome.ExitedWith(0)) << sim::Describe(outcome);
    EXPECT_EQ(AdapterFont(), FontFile());
    std::string after0To32;
    for (int code = 0; code <= 32; ++code)
        after0To32 += AdapterGlyph(code);
    EXPECT_EQ(after0To32, codes0To32);
    EXPECT_EQ(pc.dos.StandardOutput(), "");
}

TEST_F(EditorCommandLine, RefusesWhatLoadFontRefusesBeforeTheScreenIsTouched)
{
    std::filesystem::create_directory(DiskFolder() / "FONTS");
    // This one key stays unread through all the cases; a title screen would take it and change the
    // count checked below.
    pc.keyboard.Press(Keys::Space);  // for the title screen
    for (const auto& file : RefusedFontFiles()) {
        SCOPED_TRACE(file.Name);
        // For the other kinds nothing is put on the disk here.
        if (file.Kind == RefusedFontFile::File)
            PutDiskFile(file.Name, file.Content);
        Snapshot before = pc.TakeSnapshot();
        // The captured output grows from run to run, so the text of this run begins at the length
        // noted before it.
        size_t written = pc.dos.StandardOutput().size();
        sim::RunOutcome outcome = sim::RunProgram(pc, GlyphEditMain, " " + file.Name);
        EXPECT_TRUE(outcome.ExitedWith(1)) << sim::Describe(outcome);
        std::string line = pc.dos.StandardOutput().substr(written);
        EXPECT_EQ(line, file.Line + "\r\n");
        EXPECT_TRUE(pc.TakeSnapshot() == before) << "the screen or the adapter changed";
        // A pressed key may be in either place, so both are counted.
        EXPECT_EQ(pc.keyboard.Queued() + pc.keyboard.Buffered(), 1u) << "the key for the title screen was read";

        written = pc.dos.StandardOutput().size();
        // LOADFONT gets the same argument only after the editor's snapshot has been compared, so
        // whatever it does cannot blur that check.
        sim::RunProgram(pc, LoadFontMain, " " + file.Name);
        EXPECT_EQ(pc.dos.StandardOutput().substr(written), line) << "LOADFONT says it otherwise";
    }
}

TEST_F(EditorCommandLine, TakesOneNameAtMost)
{
    PutDiskFile("MINE.FNT", FontFile());
    Snapshot before = pc.TakeSnapshot();
    // The name is that of a good file given twice, so only the number of names can be the reason
    // for the refusal.
    sim::RunOutcome outcome = sim::RunProgram(pc, GlyphEditMain, " MINE.FNT MINE.FNT");
    EXPECT_TRUE(outcome.ExitedWith(1)) << sim::Describe(outcome);
    EXPECT_EQ(pc.dos.StandardOutput(), "GLYPHEDT takes one font file name at most.\r\n");
    EXPECT_TRUE(pc.TakeSnapshot() == before);
}

TEST_F(EditorCommandLine, UsageTextForSlashOrDashQuestionMark)
{
    for (const char* tail : {" /?", " -?"}) {
        SCOPED_TRACE(tail);
        size_t from = pc.dos.StandardOutput().size();
        Snapshot before = pc.TakeSnapshot();
        sim::RunOutcome outcome = sim::RunProgram(pc, GlyphEditMain, tail);
        EXPECT_TRUE(outcome.ExitedWith(0)) << sim::Describe(outcome);
        std::string text = pc.dos.StandardOutput().substr(from);
        EXPECT_TRUE(text.starts_with("GLYPHEDT edits the VGA text-mode character set")) << text;
        EXPECT_NE(text.find("[FILE.FNT]"), std::string::npos) << text;
        EXPECT_NE(text.find("Keys: arrows move"), std::string::npos) << text;
        // Measures each line without its CR LF. At 80 characters the cursor would already wrap on
        // an 80-column screen, and the line end would then leave an empty row.
        for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            EXPECT_LE(end - at, 79u) << "a line wider than the screen";
        EXPECT_TRUE(pc.TakeSnapshot() == before) << "the screen is the shell's";
    }
}

// A switch is never a file name: GLYPHEDT refuses one that it does not know
// in LOADFONT's words, before the screen is touched.
TEST_F(EditorCommandLine, UnknownSwitchIsRefusedAsLoadFontRefusesIt)
{
    PutDiskFile("MINE.FNT", FontFile());
    const char* const switches[] = {"/X", "-x", "/??", "/", "-"};
    for (const char* word : switches) {
        // Each word comes alone and after a good file name; in the second case the font must not
        // be loaded before the switch is refused.
        for (const std::string& tail : {" " + std::string(word), " MINE.FNT " + std::string(word)}) {
            SCOPED_TRACE(tail);
            Snapshot before = pc.TakeSnapshot();
            size_t from = pc.dos.StandardOutput().size();
            sim::RunOutcome outcome = sim::RunProgram(pc, GlyphEditMain, tail);
            EXPECT_TRUE(outcome.ExitedWith(1)) << sim::Describe(outcome);
            EXPECT_EQ(pc.dos.StandardOutput().substr(from),
                      "Unknown switch " + std::string(word) + ". GLYPHEDT /? shows how to call it.\r\n");
            EXPECT_TRUE(pc.TakeSnapshot() == before) << "the screen or the adapter changed";

            from = pc.dos.StandardOutput().size();
            sim::RunProgram(pc, LoadFontMain, tail);
            EXPECT_EQ(pc.dos.StandardOutput().substr(from),
                      "Unknown switch " + std::string(word) + ". LOADFONT /? shows how to call it.\r\n");
        }
    }
}

// Without a VGA the editor would read every glyph as zero (and on a
// monochrome adapter wait for a retrace that never comes): one line, exit
// code 1, and nothing on the screen or in the adapter touched.
TEST_F(EditorCommandLine, RefusesAPcWithoutAColourVga)
{
    PutDiskFile("MINE.FNT", FontFile());
    pc.keyboard.Press(Keys::Space);  // for a title screen that must not come
    for (const auto& adapter : AdaptersThatAreNoColourVga()) {
        // The refusal must come with and without a file name, so it cannot depend on a font having
        // been read.
        for (const char* tail : {"", " MINE.FNT"}) {
            SCOPED_TRACE(std::string(adapter.What) + tail);
            adapter.Install(pc);
            // Snapshot and trace start after Install, so what installing the adapter changed is
            // not held against the editor.
            Snapshot before = pc.TakeSnapshot();
            size_t from = pc.dos.StandardOutput().size();
            pc.trace.Clear();
            sim::RunOutcome outcome = sim::RunProgram(pc, GlyphEditMain, tail);
            EXPECT_TRUE(outcome.ExitedWith(1)) << sim::Describe(outcome);
            EXPECT_EQ(pc.dos.StandardOutput().substr(from), "GLYPHEDT needs a VGA with a colour display.\r\n");
            EXPECT_TRUE(pc.TakeSnapshot() == before) << "the screen or the adapter changed";
            // The editor has to recognise the adapter without using a single port, as even a probe
            // would be recorded here.
            EXPECT_TRUE(pc.trace.ports.empty()) << "the adapter's ports were used";
            EXPECT_EQ(pc.keyboard.Queued() + pc.keyboard.Buffered(), 1u) << "a key was read";
            // Points the video interrupt back at the simulated BIOS, so that no round starts with
            // a vector left by the adapter before it.
            pc.SetVector(VideoInterrupt, sim::BiosVideoEntry);
        }
    }
}

}  // namespace
