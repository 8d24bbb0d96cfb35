// The release as make dist makes it: the programs run from its floppy image
// in a floppy drive of each PC, next to the same programs on the simulated
// PC; the ZIP holds the image's files byte for byte; the text files are DOS
// text of the sizes that DOS users expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "glyphedit/editor.h"
#include "logoglow/logoglow.h"
#include "tests/support/process.h"
#include "tests/e2e/scenario.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace Presses;

namespace {

using Bytes = std::vector<uint8_t>;

const fs::path Release = RELEASE_DIR;
const fs::path Floppy = Release / RELEASE_NAME ".IMG";
const fs::path Zip = Release / RELEASE_NAME ".ZIP";

Bytes ReadHost(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A command's standard output as bytes (mtools and unzip write files there).
Bytes Output(const std::vector<std::string>& command)
{
    fs::path log = fs::temp_directory_path() / ("release-" + std::to_string(getpid()) + ".log");
    std::string text = RunCommandOutput(command, {"MTOOLS_SKIP_CHECK=1"}, log.string(), 20s);
    fs::remove(log);
    return Bytes(text.begin(), text.end());
}

std::vector<std::string> Lines(const Bytes& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t b : bytes) {
        line += char(b);
        if (b == '\n') {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The names of the files in the root of the floppy image: mdir -b lists
// them as ::/NAME.
std::vector<std::string> FloppyNames()
{
    std::vector<std::string> names;
    for (std::string line : Lines(Output({"mdir", "-b", "-i", Floppy.string(), "::"}))) {
        line.erase(line.find_last_not_of("\r\n") + 1);
        names.push_back(line.substr(line.rfind('/') + 1));
    }
    std::sort(names.begin(), names.end());
    return names;
}

Bytes FloppyFile(const std::string& name)
{
    return Output({"mtype", "-i", Floppy.string(), "::" + name});
}

std::vector<std::string> ZipNames()
{
    std::vector<std::string> names;
    for (std::string line : Lines(Output({"unzip", "-Z1", Zip.string()}))) {
        line.erase(line.find_last_not_of("\r\n") + 1);
        names.push_back(line);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The text as DOS shows it: every line ends in CR LF, no other control
// characters, at most the given columns a line.
void ExpectDosText(const std::string& name, const Bytes& text, size_t maxLines, size_t maxColumns)
{
    SCOPED_TRACE(name);
    std::vector<std::string> lines = Lines(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), maxLines);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        ASSERT_GE(line.size(), 2u) << "line " << i + 1;
        EXPECT_EQ(line.substr(line.size() - 2), "\r\n") << "line " << i + 1 << " does not end in CR LF";
        std::string body = line.substr(0, line.size() - 2);
        EXPECT_LE(body.size(), maxColumns) << "line " << i + 1 << ": " << body;
        for (char c : body)
            EXPECT_TRUE(uint8_t(c) >= 32) << "line " << i + 1 << " has control character " << int(uint8_t(c));
    }
}

}  // namespace

TEST(Release, ZipHoldsTheFloppysFilesByteForByte)
{
    std::vector<std::string> expected = {"FILE_ID.DIZ", "GLYPHEDT.COM", "LOADFONT.COM", "LOGOGLOW.COM", "README.TXT",
                                         "SAMPLE.FNT"};
    EXPECT_EQ(FloppyNames(), expected);
    EXPECT_EQ(ZipNames(), expected);
    for (const auto& name : expected) {
        Bytes fromZip = Output({"unzip", "-p", Zip.string(), name});
        EXPECT_FALSE(fromZip.empty()) << name;
        EXPECT_TRUE(fromZip == FloppyFile(name)) << name << " differs between the ZIP and the floppy image";
    }
    EXPECT_TRUE(FloppyFile("GLYPHEDT.COM") == ReadHost(DosProgramDirectory() / "GLYPHEDT.COM"));
    EXPECT_TRUE(FloppyFile("LOGOGLOW.COM") == ReadHost(DosProgramDirectory() / "LOGOGLOW.COM"));
    EXPECT_TRUE(FloppyFile("LOADFONT.COM") == ReadHost(DosProgramDirectory() / "LOADFONT.COM"));
    EXPECT_TRUE(FloppyFile("SAMPLE.FNT") == ReadHost(SAMPLE_FONT));
    EXPECT_EQ(FloppyFile("SAMPLE.FNT").size(), 3568u);
}

// A 1.44 MB floppy: 2880 sectors of 512 bytes, FAT12, as its boot sector says.
TEST(Release, FloppyImageIsA144MegabyteFat12Disk)
{
    Bytes image = ReadHost(Floppy);
    ASSERT_EQ(image.size(), 1474560u);
    auto word = [&](size_t at) { return image[at] | image[at + 1] << 8; };
    EXPECT_EQ(word(11), 512) << "bytes a sector";
    EXPECT_EQ(word(19), 2880) << "sectors";
    EXPECT_EQ(image[21], 0xF0) << "media descriptor of a 1.44 MB floppy";
    EXPECT_EQ(std::string(image.begin() + 54, image.begin() + 62), "FAT12   ");
    EXPECT_EQ(word(510), 0xAA55);
}

TEST(Release, TextFilesAreDosTextAndTellTheSizes)
{
    Bytes readme = FloppyFile("README.TXT");
    ExpectDosText("README.TXT", readme, 1000, 78);
    ExpectDosText("FILE_ID.DIZ", FloppyFile("FILE_ID.DIZ"), 10, 45);

    // Code page 437: the heading's double line is character 205, not UTF-8.
    std::vector<std::string> lines = Lines(readme);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], std::string(lines[0].size() - 2, '\xCD') + "\r\n");

    std::string text(readme.begin(), readme.end());
    for (const std::string name : {"GLYPHEDT.COM", "LOGOGLOW.COM", "LOADFONT.COM", "SAMPLE.FNT"}) {
        std::string size = std::to_string(FloppyFile(name).size());
        EXPECT_TRUE(std::regex_search(text, std::regex(name + " +" + size + " bytes"))) << name << " " << size;
    }
    EXPECT_EQ(text.find('@'), std::string::npos) << "a size or the version was not filled in";
}

// The version: in the release's names, README.TXT's heading, FILE_ID.DIZ's
// first line as file lists show it (name, version, what it is); the licence
// of the tree's LICENSE, line by line, in README.TXT.
TEST(Release, TextFilesCarryTheVersionAndTheLicence)
{
    const std::string version = RELEASE_VERSION;
    std::string digits;
    for (char c : version)
        if (c != '.')
            digits += c;
    EXPECT_EQ(std::string(RELEASE_NAME), "GLYPH" + digits);
    EXPECT_LE(std::string(RELEASE_NAME).size(), 8u);

    std::vector<std::string> readme = Lines(FloppyFile("README.TXT"));
    ASSERT_FALSE(readme.empty());
    EXPECT_EQ(readme[0], "GLYPHEDIT AND LOGOGLOW " + version + "\r\n");
    std::vector<std::string> diz = Lines(FloppyFile("FILE_ID.DIZ"));
    ASSERT_FALSE(diz.empty());
    EXPECT_EQ(diz[0].rfind("GLYPHEDIT v" + version + " - ", 0), 0u) << diz[0];

    std::ifstream licence(LICENSE_FILE);
    std::vector<std::string> licenceLines;
    for (std::string line; std::getline(licence, line);)
        licenceLines.push_back(line + "\r\n");
    ASSERT_GT(licenceLines.size(), 10u);
    EXPECT_NE(std::find(licenceLines.begin(), licenceLines.end(), "Copyright (c) 2026 the glyphedit project\r\n"),
              licenceLines.end());
    auto at = std::search(readme.begin(), readme.end(), licenceLines.begin(), licenceLines.end());
    EXPECT_NE(at, readme.end()) << "README.TXT does not hold the text of LICENSE";
    std::string text;
    for (const auto& line : readme)
        text += line;
    for (const std::string other : {"FreeDOS", "SeaBIOS", "v86"})
        EXPECT_NE(text.find(other), std::string::npos) << "README.TXT does not name " << other;
}

// Both programs started from the floppy image's drive: glyphedit loads the
// release's sample font from there and shows the editor in it; logoglow
// shows its logo; both end with exit code 0.
TEST(Release, ProgramsRunFromTheFloppyImage)
{
    ProgramUnderTest glyphedit{"GLYPHEDT.COM", GlyphEditMain};
    glyphedit.FromFloppy = true;
    Scenario editor("release_glyphedit", glyphedit);
    editor.AddFloppyImage(Floppy);
    editor.Start();
    editor.Shoot("title");
    editor.Send(Space);
    editor.Shoot("editor");
    editor.Send(Character('l'));
    editor.Send(TypedLine(std::string(1, editor.Pc().FloppyDrive()) + ":\\SAMPLE.FNT"));
    editor.Shoot("sample font loaded");
    editor.Send(Escape);
    editor.Finish("credits");
    editor.ExpectSameOnSimulatedPc();
    EXPECT_EQ(editor.ExitCode(), 0);
    Bytes font = FloppyFile("SAMPLE.FNT");
    for (int code = 33; code <= 255; ++code)
        EXPECT_EQ(GlyphOf(editor.After(), code), Bytes(font.begin() + (code - 33) * 16, font.begin() + (code - 32) * 16))
            << "glyph " << code << " is not the sample font's";

    ProgramUnderTest logoglow{"LOGOGLOW.COM", LogoGlowMain};
    logoglow.FromFloppy = true;
    Scenario show("release_logoglow", logoglow);
    show.AddFloppyImage(Floppy);
    show.Start();
    show.ShootMoving("show");
    show.Send(Space);
    show.Finish("closing line");
    show.ExpectSameOnSimulatedPc();
    EXPECT_EQ(show.ExitCode(), 0);
    EXPECT_EQ(show.After().RowText(1).substr(0, 32), "Yep yep yep yep yep yep yep yep.");
}

// The loader from drive A: with the floppy's sample font: exit code 0, no
// output, and the font's glyphs in the adapter afterwards.
TEST(Release, LoaderFromTheFloppyPutsTheSampleFontIn)
{
    auto machine = MakeMachine("release_loadfont");
    Machine& box = *machine;
    box.InsertFloppy(Floppy);
    box.Install("STATEDMP.COM");
    std::string floppy = std::string(1, box.FloppyDrive()) + ":\\";
    std::vector<std::string> lines =
        box.RunAndRecordExitCode(floppy + "LOADFONT " + floppy + "SAMPLE.FNT > OUT.TXT", "EXIT.TXT");
    lines.push_back("STATEDMP END.BIN");
    box.Start(lines);
    box.WaitForEnd();

    EXPECT_EQ(box.ExitCode("EXIT.TXT"), 0);
    EXPECT_TRUE(box.ReadDriveFile("OUT.TXT").empty());
    auto after = ReadSnapshotFile((box.Drive() / "END.BIN").string());
    ASSERT_TRUE(after);
    Bytes font = FloppyFile("SAMPLE.FNT");
    for (int code = 33; code <= 255; ++code)
        EXPECT_EQ(GlyphOf(*after, code), Bytes(font.begin() + (code - 33) * 16, font.begin() + (code - 32) * 16))
            << "glyph " << code << " is not the sample font's";
}
