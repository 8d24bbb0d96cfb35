// fontconv as a user runs it: files in a folder, the line it prints, its exit
// code, what it leaves behind; and its files read by the programs that Debian
// ships for them (kbd's psfxtable, bdftopcf, Free Pascal, the C compiler).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fontformats/font_formats.h"
#include "tests/fontconv_bad_inputs.h"
#include "tests/fontconv_checker.h"
#include "tests/fontconv_test_font.h"
#include "tests/support/pascal_check.h"
#include "tests/support/process.h"

#include <lz4.h>
#include <png.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using namespace fonts;

namespace {

// A final line break adds no empty line, and empty text gives no lines at all, so a count of 1
// means one message. An empty line in the middle does count.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct ToolRun {
    int status;
    std::string out, err;
};

class FontConv : public ::testing::Test {
protected:
    FontConv()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / ("fontconv-" + std::to_string(getpid())) / test->name();
        // Clears what an earlier process with the same number may have left.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // The parent goes as a whole, because the captured output lies there and not in the test's
    // folder.
    ~FontConv() override { fs::remove_all(folder.parent_path()); }

    fs::path File(const std::string& name) const { return folder / name; }

    // fontconv (or another program) with the arguments, its status and output.
    ToolRun RunTool(std::vector<std::string> arguments, const std::string& program = FONTCONV_PATH)
    {
        arguments.insert(arguments.begin(), program);
        fs::path log = folder.parent_path() / "log", out = folder.parent_path() / "out";
        fs::remove(log);
        fs::remove(out);
        ChildProcess child(arguments, {}, log.string(), -1, out.string());
        EXPECT_TRUE(child.WaitForExit(20s));
        return {child.ExitStatus(), ReadFileText(out), ReadFileText(log)};
    }

    // A conversion that must succeed with nothing on standard output and at
    // most the line about codes taken from elsewhere on standard error.
    ToolRun ConvertOk(const std::vector<std::string>& arguments)
    {
        ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.empty() || ((run.err.starts_with("Codes ") || run.err.starts_with("Code ")) && Lines(run.err).size() == 1)) << run.err;
        return run;
    }

    // A command line of sh in the test's folder, with $F the converter.
    ToolRun Shell(const std::string& script)
    {
        return RunTool({"-c", "cd \"$1\" || exit 99; F=$0; " + script, FONTCONV_PATH, folder.string()}, "sh");
    }

    std::vector<std::string> FolderFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order; sorting makes the result comparable with a list
        // written out in a test. Hidden files are included, so a leftover temporary file would
        // show.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

// PSF1 has no extension of its own here, as .psf chooses PSF2; the round trip test adds it by hand
// with --to.
const char* const Extensions[] = {"fnt", "f16", "psf", "psf.gz", "bdf", "bdf.gz", "png", "pas", "c", "hex", "draw"};

}  // namespace

TEST_F(FontConv, EveryFormatAndBackGivesTheSameFileByteForByte)
{
    WriteFileBytes(File("font.f16"), WriteRaw(TestFont()));
    WriteFileBytes(File("font.fnt"), WriteEditorFile(TestFont()));
    for (const char* extension : Extensions) {
        SCOPED_TRACE(extension);
        std::string name = std::string("out.") + extension;
        // The raw set of 256 through each format; those without codes 0 to
        // 32 come back with the raw file as their base.
        ConvertOk({File("font.f16"), File(name)});
        // The base is given for every extension, though it matters just for formats that start at
        // code 33, such as fnt and pas.
        ConvertOk({File(name), File("back.f16"), "--base", File("font.f16")});
        EXPECT_EQ(ReadFileBytes(File("back.f16")), ReadFileBytes(File("font.f16")));
        // And the format's own file through the editor's file and back.
        ConvertOk({File(name), File("via.fnt"), "--base", File("font.f16")});
        // The editor's file drops codes 0 to 32 on the way, and the next step takes them from the
        // base again. The result must equal the file that the format gave at first, so nothing
        // else may get lost through the detour.
        EXPECT_EQ(ReadFileBytes(File("via.fnt")), ReadFileBytes(File("font.fnt")));
        // Without --name the source and BDF files would be named after their file, again instead
        // of out, and the bytes would differ for that reason alone.
        ConvertOk({File(name), File(std::string("again.") + extension), "--base", File("font.f16"), "--name", "out"});
        EXPECT_EQ(ReadFileBytes(File(std::string("again.") + extension)), ReadFileBytes(File(name)));
    }
    ConvertOk({File("font.f16"), File("psf1.psf"), "--to", "psf1"});
    // No --from is given and .psf stands for PSF2, so the reader has to tell a PSF1 file by its
    // content.
    ConvertOk({File("psf1.psf"), File("back.f16")});
    EXPECT_EQ(ReadFileBytes(File("back.f16")), ReadFileBytes(File("font.f16")));
}

TEST_F(FontConv, ScaledSheetReadsBackAndOptionsNameTheFormats)
{
    WriteFileBytes(File("font.f16"), WriteRaw(TestFont()));
    ConvertOk({File("font.f16"), File("big.png"), "--scale", "4"});
    // The PNG header's width and height: 4 x 128 by 4 x 256.
    std::vector<uint8_t> header = ReadFileBytes(File("big.png"));
    // The two numbers lie at bytes 16 to 23, after the 8-byte signature and the length and type of
    // the first chunk. They are stored high byte first: 512 is 0, 0, 2, 0 and 1024 is 0, 0, 4, 0.
    ASSERT_GT(header.size(), 24u);
    EXPECT_EQ(std::vector<uint8_t>(header.begin() + 16, header.begin() + 24),
              (std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 4, 0}));
    // Options may stand before, between or after the files and take their value after = or as the
    // next word. The name back.data has no known extension, so --to must choose the format; the
    // scale of 4 is not repeated, as the reader finds it.
    ConvertOk({"--from=png", File("big.png"), "--to", "raw", File("back.data")});
    EXPECT_EQ(ReadFileBytes(File("back.data")), ReadFileBytes(File("font.f16")));
}

TEST_F(FontConv, CodesBelow33ComeFromTheConsoleFontOrTheBase)
{
    WriteFileBytes(File("font.fnt"), WriteEditorFile(TestFont()));
    ToolRun run = ConvertOk({File("font.fnt"), File("out.f16")});
    EXPECT_EQ(run.err, "Codes 0 to 32 from the system's console font /usr/share/consolefonts/default8x16.psf.gz\n");
    std::vector<uint8_t> out = ReadFileBytes(File("out.f16"));
    // The console font is a PSF1 file with a 4-byte header, in code order.
    std::vector<uint8_t> console = Gunzip(ReadFileBytes(DefaultConsoleFontPath));
    ASSERT_EQ(out.size(), 4096u);
    ASSERT_GE(console.size(), 4u + 33u * 16u);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 33 * 16, console.begin() + 4));
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 33 * 16, out.end()), ReadFileBytes(File("font.fnt")));

    WriteFileBytes(File("base.psf"), WritePsf2(TestFont(), CodePageNumbered(437)));
    run = ConvertOk({File("font.fnt"), File("out.bdf"), "--base", File("base.psf")});
    EXPECT_EQ(run.err, "Codes 0 to 32 from " + File("base.psf").string() + "\n");
    EXPECT_EQ(ReadBdf(ReadFileBytes(File("out.bdf")), CodePageNumbered(437)).font.glyphs, TestFont().glyphs);

    // One code, named as one.
    std::string hex = Text(WriteHex(TestFont(), CodePageNumbered(437)));
    WriteFileBytes(File("no0.hex"), Bytes(hex.substr(hex.find('\n') + 1)));  // without 0000:
    run = ConvertOk({File("no0.hex"), File("out.f16")});
    EXPECT_EQ(run.err, "Code 0 from the system's console font /usr/share/consolefonts/default8x16.psf.gz\n");
    run = RunTool({File("no0.hex"), File("out.f16"), "--base", File("font.fnt")});
    EXPECT_EQ(run.err, "fontconv: " + File("font.fnt").string() + ": has no glyphs for code 0 either\n");

    // Input with every code the output holds: nothing to say.
    EXPECT_EQ(ConvertOk({File("out.bdf"), File("x.psf")}).err, "");
    EXPECT_EQ(ConvertOk({File("font.fnt"), File("x.pas")}).err, "");
}

TEST_F(FontConv, BadInputGetsOneLineAndLeavesNoOutput)
{
    for (const BadInput& bad : BadInputs()) {
        SCOPED_TRACE(bad.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (bad.kind == Kind::File)
            WriteFileBytes(File(bad.name), bad.bytes);
        if (bad.kind == Kind::Folder)
            fs::create_directory(File(bad.name));
        for (const char* output : {"out.fnt", "out.psf.gz", "out.png"}) {
            ToolRun run = RunTool({File(bad.name), File(output)});
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_TRUE(run.err.starts_with("fontconv: " + File(bad.name).string() + ": ")) << run.err;
            EXPECT_NE(run.err.find(bad.message), std::string::npos) << run.err;
            EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        }
        std::vector<std::string> left = FolderFiles();
        EXPECT_EQ(left, bad.kind == Kind::Missing ? std::vector<std::string>{} : std::vector<std::string>{bad.name});
    }
}

namespace {

// The first vector is taken by value and grown, so the caller's own is untouched and calls can be
// nested.
std::vector<uint8_t> Joined(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(FontConv, GzipFilesAreReadAsGzipReadsThem)
{
    const std::vector<uint8_t> psf = WritePsf2(TestFont(), CodePageNumbered(437));
    const std::vector<uint8_t> head(psf.begin(), psf.begin() + 1000), tail(psf.begin() + 1000, psf.end());
    // A file, whether gzip -t takes it, and fontconv's line for one it does not.
    const std::tuple<const char*, std::vector<uint8_t>, bool, const char*> cases[] = {
        {"one member", Gzip(psf), true, ""},
        {"two members, as cat of two gzip files makes", Joined(Gzip(head), Gzip(tail)), true, ""},
        {"three members, one of them empty", Joined(Joined(Gzip(head), Gzip({})), Gzip(tail)), true, ""},
        {"text after the end", Joined(Gzip(psf), {'j', 'u', 'n', 'k'}), false, "data after the end of the gzip stream"},
        {"zero bytes after the end, a tape's padding", Joined(Gzip(psf), std::vector<uint8_t>(512)), true, ""},
        {"zero bytes and then text", Joined(Gzip(psf), {0, 0, 'x'}), false, "data after the end of the gzip stream"},
        {"one byte after the end", Joined(Gzip(psf), {0x1f}), false, "data after the end of the gzip stream"},
        {"a second member cut short", Joined(Gzip(head), Cut(Gzip(tail), 20)), false,
         "gzip data is damaged or cut short"},
    };
    for (const auto& [what, bytes, whole, message] : cases) {
        SCOPED_TRACE(what);
        WriteFileBytes(File("font.psf.gz"), bytes);
        std::string log = File("gzip.log").string();
        fs::remove(log);
        // gzip -t takes a file when it ends without a word ("trailing garbage
        // ignored" is a warning even where the exit code is 0).
        bool taken = RunCommand({"gzip", "-t", File("font.psf.gz")}, {}, log, 20s) == 0 && ReadFileText(log).empty();
        EXPECT_EQ(taken, whole) << ReadFileText(log);
        ToolRun run = RunTool({File("font.psf.gz"), File("out.f16")});
        if (whole) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(ReadFileBytes(File("out.f16")), WriteRaw(TestFont()));
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "fontconv: " + File("font.psf.gz").string() + ": " + message + "\n");
        }
        fs::remove(File("out.f16"));
    }
}

TEST_F(FontConv, AReplacedFileLeavesItsOtherHardLinksTheOldFile)
{
    // As the man page says: the new file is written beside the old one and
    // renamed over this name only.
    WriteFileBytes(File("font.f16"), WriteRaw(TestFont()));
    std::ofstream(File("out.f16")) << "old";
    fs::create_hard_link(File("out.f16"), File("other.f16"));
    ConvertOk({File("font.f16"), File("out.f16")});
    EXPECT_EQ(ReadFileBytes(File("out.f16")), WriteRaw(TestFont()));
    EXPECT_EQ(ReadFileText(File("other.f16")), "old");
    EXPECT_EQ(fs::hard_link_count(File("out.f16")), 1u);
}

TEST_F(FontConv, FailedConversionKeepsTheFileThatWasThere)
{
    WriteFileBytes(File("bad.fnt"), std::vector<uint8_t>(100));
    std::ofstream(File("keep.psf")) << "keep";
    EXPECT_EQ(RunTool({File("bad.fnt"), File("keep.psf")}).status, 1);
    EXPECT_EQ(ReadFileText(File("keep.psf")), "keep");

    // A read-only file stays as it is even for root, who could replace it.
    WriteFileBytes(File("good.fnt"), WriteEditorFile(TestFont()));
    fs::permissions(File("keep.psf"), fs::perms::owner_read);
    ToolRun run = RunTool({File("good.fnt"), File("keep.psf")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "fontconv: " + File("keep.psf").string() + ": the file is read-only; it is left as it was\n");
    EXPECT_EQ(run.out, "");  // nothing about codes taken for a file not written
    EXPECT_EQ(ReadFileText(File("keep.psf")), "keep");

    run = RunTool({File("good.fnt"), File("nowhere/out.psf")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.err).size(), 1u);
    EXPECT_NE(run.err.find("cannot create the file (No such file or directory)"), std::string::npos) << run.err;
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"bad.fnt", "good.fnt", "keep.psf"}));
}

TEST_F(FontConv, DevicesAreWrittenToAndLinksKept)
{
    WriteFileBytes(File("font.f16"), WriteRaw(TestFont()));
    std::string log = File("sh.log").string();
    ASSERT_EQ(RunCommand({"sh", "-c", "\"$0\" \"$1\" /dev/stdout --to c --name Vga | cat > \"$2\"", FONTCONV_PATH,
                          File("font.f16"), File("out.c")},
                         {}, log, 20s),
              0)
        << ReadFileText(log);
    EXPECT_EQ(ReadFileBytes(File("out.c")), WriteCArray(TestFont(), "Vga"));
    ConvertOk({File("font.f16"), "/dev/null", "--to", "psf2"});
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // Through a link, the file it names gets the font and keeps its mode.
    std::ofstream(File("real.psf")) << "old";
    fs::permissions(File("real.psf"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(File("real.psf"), File("link.psf"));
    ConvertOk({File("font.f16"), File("link.psf")});
    EXPECT_TRUE(fs::is_symlink(File("link.psf")));
    EXPECT_EQ(ReadFileBytes(File("real.psf")), WritePsf2(TestFont(), CodePageNumbered(437)));
    EXPECT_EQ(fs::status(File("real.psf")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

namespace {

// An output name as the user gives it, what the command line around it does,
// and what the user then finds.
struct OutputCase {
    const char* what;
    // Run by Shell in the test's folder, with "$F" the converter.
    std::string script;
    int status;
    std::string file;  // the file that holds the font afterwards, if any
    // Compared only when file is not empty.
    std::string content;
    // An empty string asks for silence on standard error. It must not be null, since the test
    // looks at its first character.
    const char* message;  // words of the one line on standard error, if any
};

std::vector<OutputCase> OutputCases()
{
    // The name Vga has to match the --name Vga in the scripts, because it is part of the C text.
    const std::string raw = Text(WriteRaw(TestFont())), c = Text(WriteCArray(TestFont(), "Vga"));
    // With .f16 the name has 254 bytes, and Linux allows 255. A temporary name made by adding a
    // few letters to it would be refused by the system.
    const std::string longName(250, 'n');
    // In these scripts 3> opens descriptor 3, >&- closes standard output, and /dev/full fails each
    // write for want of space. The status of a pipeline is that of its last command, so the 0 of
    // the gcc case is gcc's: it would refuse the line about borrowed codes if that came through
    // the pipe.
    return {
        {"a link to nothing is written through and stays",
         "ln -s nowhere.f16 x.f16 && \"$F\" font.f16 x.f16 && test -L x.f16", 0, "nowhere.f16", raw, ""},
        {"a relative link from another folder",
         "mkdir sub && ln -s ../real.f16 sub/link.f16 && \"$F\" font.f16 sub/link.f16 && test -L sub/link.f16", 0,
         "real.f16", raw, ""},
        {"a chain of links", "ln -s b.f16 a.f16 && ln -s c.f16 b.f16 && \"$F\" font.f16 a.f16 && test -L b.f16", 0,
         "c.f16", raw, ""},
        {"/dev/stdout appended to a file keeps what was there",
         "printf 'int x;\\n' > app.c && \"$F\" font.f16 /dev/stdout --to c --name Vga >> app.c", 0, "app.c",
         "int x;\n" + c, ""},
        {"- is standard output", "\"$F\" font.f16 - --to raw > out.f16", 0, "out.f16", raw, ""},
        {"- is standard input", "\"$F\" --from raw - out.f16 < font.f16", 0, "out.f16", raw, ""},
        {"/dev/fd/N is that descriptor", "\"$F\" font.f16 /dev/fd/3 --to raw 3> out.f16", 0, "out.f16", raw, ""},
        {"the line about borrowed codes stays out of a pipe",
         "\"$F\" font.fnt /dev/stdout --to c | gcc -x c -c -o /dev/null -", 0, "", "", "Codes 0 to 32 from"},
        {"a closed standard output as -", "\"$F\" font.f16 - --to raw >&-", 1, "", "",
         "-: names descriptor 1, which is not open; nothing was written"},
        {"a descriptor that is not open", "\"$F\" font.f16 /dev/fd/7 --to raw", 1, "", "",
         "/dev/fd/7: names descriptor 7, which is not open"},
        {"a full standard output", "\"$F\" font.f16 - --to raw > /dev/full", 1, "", "",
         "-: cannot write the file (No space left on device)"},
        {"the usage to a full standard output", "\"$F\" --help > /dev/full", 1, "", "", "No space left on device"},
        {"a name as long as the system allows", "\"$F\" font.f16 " + longName + ".f16", 0, longName + ".f16", raw, ""},
    };
}

}  // namespace

TEST_F(FontConv, OutputNamesLeadWhereTheyName)
{
    for (const OutputCase& test : OutputCases()) {
        SCOPED_TRACE(test.what);
        // Several cases use the same names, such as out.f16, so each starts from an empty folder
        // with the two fonts in it.
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteFileBytes(File("font.f16"), WriteRaw(TestFont()));
        WriteFileBytes(File("font.fnt"), WriteEditorFile(TestFont()));
        ToolRun run = Shell(test.script);
        EXPECT_EQ(run.status, test.status) << run.err;
        // The scripts send the converter's standard output elsewhere or close it, so anything
        // captured here has gone astray.
        EXPECT_EQ(run.out, "");
        if (*test.message) {
            EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
            EXPECT_NE(run.err.find(test.message), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err, "");
        }
        // Cases that are refused, or whose output goes to gcc, name no file.
        if (!test.file.empty()) {
            EXPECT_EQ(ReadFileText(File(test.file)), test.content);
        }
        // Nothing else is left: no temporary file, no file for a refused output.
        for (const std::string& name : FolderFiles())
            EXPECT_TRUE(!name.starts_with(".") && name != "-") << name;
    }
}

namespace {

// A command line run in a mount namespace of its own, so that what it mounts
// over the system's folders is seen by it alone; false where the test may not
// make one.
bool CanUnshare()
{
    // Tries the real thing with a program that does nothing; the tests that need a mount skip
    // themselves when it fails.
    return RunCommand({"unshare", "-m", "true"}, {}, "/dev/null", 20s) == 0;
}

}  // namespace

TEST_F(FontConv, AClosedStandardOutputIsRefusedAndItsNameKept)
{
    if (!CanUnshare())
        GTEST_SKIP() << "no mount namespace (unshare -m needs root)";
    WriteFileBytes(File("font.f16"), WriteRaw(TestFont()));
    // /dev of the namespace alone: a tmpfs with the link /dev/stdout, as the
    // system has it, which a faulty converter would replace.
    ToolRun run = Shell("unshare -m sh -c 'mount -t tmpfs fontconv /dev && ln -s /proc/self/fd/1 /dev/stdout && "
                        "{ \"$0\" font.f16 /dev/stdout --to c >&- 2> err; echo $? > status; "
                        "if test -L /dev/stdout; then echo link > kept; fi; }' \"$F\"");
    // The script ends with an if, which gives 0 whether or not the link is there, so this status
    // speaks for the mount and the ln before it. What the converter did is read from the files
    // status, kept and err, which lie in the test's folder and outside the mounted /dev.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileText(File("status")), "1\n");
    EXPECT_EQ(ReadFileText(File("kept")), "link\n");
    EXPECT_EQ(ReadFileText(File("err")),
              "fontconv: /dev/stdout: names descriptor 1, which is not open; nothing was written\n");
}

TEST_F(FontConv, OtherUsersFilesAreRefusedAsCpWouldRefuseThem)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root, to run the converter as user nobody";
    WriteFileBytes(File("font.fnt"), WriteEditorFile(TestFont()));
    // Given as --base below, so that the runs as nobody do not depend on the system's console
    // font; a PSF file needs codes 0 to 32.
    WriteFileBytes(File("base.f16"), WriteRaw(TestFont()));
    // A folder that anybody may write in, with root's files in it.
    fs::permissions(folder, fs::perms::all);
    // With mode 0644 nobody may not write the file at all. With 0666 he may, but a new copy put in
    // its place would be his and no longer root's, so this too is refused, with a message of its
    // own.
    const std::pair<fs::perms, const char*> cases[] = {
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
         "cannot write the file (Permission denied); it is left as it was"},
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
             fs::perms::others_read | fs::perms::others_write,
         "the file belongs to another user or group, which its new copy could not keep; it is left as it was"},
    };
    for (const auto& [mode, message] : cases) {
        SCOPED_TRACE(message);
        std::ofstream(File("root.psf")) << "root's";
        fs::permissions(File("root.psf"), mode);
        // setpriv gives up root's user, group and further groups, so the converter has no rights
        // but those of 65534. The folder is open to him and has no sticky bit, hence its
        // permissions alone would let him replace root's file.
        ToolRun run =
            Shell("setpriv --reuid=65534 --regid=65534 --clear-groups \"$F\" font.fnt root.psf --base base.f16");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "fontconv: root.psf: " + std::string(message) + "\n");
        EXPECT_EQ(ReadFileText(File("root.psf")), "root's");
        // std::filesystem has no call for a file's owner, so stat is asked directly.
        struct stat status {};
        ASSERT_EQ(stat(File("root.psf").c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, 0u);
        EXPECT_EQ(fs::status(File("root.psf")).permissions(), mode);
    }
    // nobody's own file in the same folder is written.
    EXPECT_EQ(Shell("setpriv --reuid=65534 --regid=65534 --clear-groups \"$F\" font.fnt own.fnt").status, 0);
    // No --base was needed: input and output both start at code 33.
    EXPECT_EQ(ReadFileBytes(File("own.fnt")), WriteEditorFile(TestFont()));
    // The listing shows that neither the refused runs nor the good one left a temporary file.
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"base.f16", "font.fnt", "own.fnt", "root.psf"}));
}

TEST_F(FontConv, WithoutTheConsoleFontTheMessageSaysWhatGivesTheCodes)
{
    if (!CanUnshare())
        GTEST_SKIP() << "no mount namespace (unshare -m needs root)";
    WriteFileBytes(File("font.fnt"), WriteEditorFile(TestFont()));
    // The system as it is without the console-data package, in this namespace.
    ToolRun run = Shell("unshare -m sh -c 'mount -t tmpfs fontconv /usr/share/consolefonts && "
                        "\"$0\" font.fnt out.psf' \"$F\"");
    // The empty tmpfs hides the console font, and with no --base there is nothing to take the
    // codes from. The status is the converter's, passed on by both shells and unshare.
    EXPECT_EQ(run.status, 1);
    // The file is named as it was given on the command line, relative to the folder that Shell
    // changed to.
    EXPECT_EQ(run.err,
              "fontconv: font.fnt: the output needs codes 0 to 32, which the input lacks; give a font that has them "
              "with --base FILE (the system's console font /usr/share/consolefonts/default8x16.psf.gz: No such file "
              "or directory)\n");
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"font.fnt"});
}

namespace {

// A name taken from the output file or given with --name, and the identifier
// that the source then declares ("" where it is refused).
struct NameCase {
    const char* output;
    // Either empty or the two words --name and its value; the trace below takes the second.
    std::vector<std::string> options;
    const char* identifier;
    // Looked at only when identifier is empty.
    const char* message;
};

}  // namespace

TEST_F(FontConv, NamesThatTheLanguageKeepsAreChangedOrRefused)
{
    WriteFileBytes(File("font.f16"), WriteRaw(TestFont()));
    const NameCase cases[] = {
        {"int.c", {}, "Font_int", ""},
        {"stdout.h", {}, "Font_stdout", ""},
        {"_x.c", {}, "Font__x", ""},
        {"begin.pas", {}, "Font_begin", ""},
        {"WriteLn.pas", {}, "Font_WriteLn", ""},
        {"8x16.c", {}, "Font8x16", ""},
        {"my-font.h", {}, "my_font", ""},
        {"int.pas", {}, "Font_int", ""},
        {"integer.c", {}, "integer", ""},
        {"out.pas", {"--name", "end"}, "", "--name: \"end\" is a keyword of Pascal"},
        {"out.pas", {"--name", "Begin"}, "", "--name: \"Begin\" is a keyword of Pascal"},
        {"out.pas", {"--name", "byte"}, "", "--name: \"byte\" is a standard name of Pascal"},
        {"out.c", {"--name", "int"}, "", "--name: \"int\" is a keyword of C"},
        {"out.c", {"--name", "stdout"}, "", "--name: \"stdout\" is a standard name of C"},
        {"out.c", {"--name", "_Font"}, "", "--name: \"_Font\" is a name that C keeps for itself"},
        {"out.c", {"--name", "9"}, "", "--name: \"9\" is no identifier"},
    };
    for (const NameCase& test : cases) {
        SCOPED_TRACE(test.output + (test.options.empty() ? "" : " --name " + test.options[1]));
        std::vector<std::string> arguments{File("font.f16"), File(test.output)};
        arguments.insert(arguments.end(), test.options.begin(), test.options.end());
        if (!*test.identifier) {
            ToolRun run = RunTool(arguments);
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.err.find(test.message), std::string::npos) << run.err;
            EXPECT_FALSE(fs::exists(File(test.output)));
            continue;
        }
        ConvertOk(arguments);
        std::vector<uint8_t> source = ReadFileBytes(File(test.output));
        if (std::string(test.output).ends_with(".pas")) {
            EXPECT_EQ(PascalArrayBytes(source, test.identifier, folder), WriteEditorFile(TestFont()));
            continue;
        }
        // The array beside the standard headers, as a program would have it.
        std::ofstream(File("check.c")) << "#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n"
                                          "#include \""
                                       << test.output << "\"\nint main(void) { return fwrite(" << test.identifier
                                       << ", 1, 4096, stdout) != 4096; }\n";
        std::string log = File("cc.log").string();
        ASSERT_EQ(RunCommand({"gcc", "-std=c11", "-Wall", "-Werror", "-o", File("check"), File("check.c")}, {}, log,
                             60s),
                  0)
            << ReadFileText(log);
        ASSERT_EQ(RunCommand({"sh", "-c", "\"$0\" > \"$1\"", File("check"), File("out.f16")}, {}, log, 20s), 0);
        EXPECT_EQ(ReadFileBytes(File("out.f16")), WriteRaw(TestFont()));
    }
    // BDF's family is no identifier of a language: any legal name will do.
    ConvertOk({File("font.f16"), File("int.bdf"), "--name", "end"});
    EXPECT_NE(ReadFileText(File("int.bdf")).find("FAMILY_NAME \"end\"\n"), std::string::npos);
}

TEST_F(FontConv, HelpShowsEveryOptionAndFormatInOneScreen)
{
    ToolRun run = RunTool({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = Lines(run.out);
    EXPECT_LE(lines.size(), 24u);
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 80u) << line;
    for (const char* word : {"--from", "--to", "--base", "--name", "--scale", "--help", "--version", "--", "Exit codes"})
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    std::string names = FormatNames();
    for (size_t at = 0; at < names.size();) {
        size_t end = std::min(names.find(", ", at), names.size());
        EXPECT_NE(run.out.find("\n  " + names.substr(at, end - at) + " "), std::string::npos)
            << names.substr(at, end - at);
        at = end + 2;
    }
}

TEST_F(FontConv, ManPageIsCleanAndHasEveryOptionFormatAndExitCode)
{
    std::string log = File("man.log").string();
    EXPECT_EQ(RunCommand({"mandoc", "-T", "lint", FONTCONV_MAN_PAGE}, {}, log, 20s), 0) << ReadFileText(log);
    EXPECT_EQ(ReadFileText(log), "");
    std::string page = RunCommandOutput({"man", "--warnings", "-l", FONTCONV_MAN_PAGE}, {"MANWIDTH=80", "MAN_KEEP_FORMATTING="}, log, 20s);
    EXPECT_EQ(ReadFileText(log), "");
    // Each word that --help explains, each format and each exit code.
    std::string help = RunTool({"--help"}).out;
    for (const std::string& line : Lines(help)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first.starts_with("--") || (line.starts_with("  ") && FormatNamed(first))) {
            EXPECT_NE(page.find(first), std::string::npos) << first;
        }
    }
    for (const char* heading : {"\nSYNOPSIS\n", "\nOPTIONS\n", "\nFORMATS\n", "\nEXIT STATUS\n       0 ", "\n       1 ", "\n       2 "})
        EXPECT_NE(page.find(heading), std::string::npos) << heading;
}

// The man page's list of formats is held to the table: a heading in FORMATS
// for each format, with every name, every extension and the use of the
// formats it is for ("(.psf, .psfu; written as PSF2)", "(.ttf, written
// only)"), and no heading for a format that the converter has not.
TEST_F(FontConv, ManPageListsTheFormatsOfTheTable)
{
    std::string page = ReadFileText(FONTCONV_MAN_PAGE);
    size_t start = page.find("\n.SH FORMATS\n");
    ASSERT_NE(start, std::string::npos);
    std::vector<std::string> lines = Lines(page.substr(start, page.find("\n.SH ", start + 1) - start));
    auto words = [](std::string text) {
        for (char& c : text)
            if (c == '"' || c == ',' || c == ';')
                c = ' ';
        std::istringstream stream(text);
        std::vector<std::string> all;
        for (std::string word; stream >> word;)
            all.push_back(word);
        return all;
    };
    std::set<FontFormat> described;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != ".TP")
            continue;
        const std::string& heading = lines[i + 1];
        SCOPED_TRACE(heading);
        size_t open = heading.find(" (");
        ASSERT_TRUE(heading.starts_with(".BR ") && open != std::string::npos && heading.ends_with(")\""));
        std::string inParentheses = heading.substr(open + 2, heading.size() - open - 4);
        std::set<std::string> names, extensions, wantedNames, wantedExtensions;
        for (const std::string& word : words(heading.substr(4, open - 4)))
            names.insert(word);
        for (const std::string& word : words(inParentheses))
            if (word.starts_with("."))
                extensions.insert(word.substr(1));
        for (const std::string& name : names) {
            std::optional<FontFormat> format = FormatNamed(name);
            ASSERT_TRUE(format) << name;
            const FormatInfo& info = InfoOf(*format);
            if (name == info.name) {
                EXPECT_TRUE(described.insert(*format).second) << name << " has two headings";
            }
            wantedNames.insert(info.name);
            if (info.alias)
                wantedNames.insert(info.alias);
            for (const std::string& extension : words(info.extensions))
                wantedExtensions.insert(extension);
            EXPECT_EQ(inParentheses.find("written only") != std::string::npos, info.use == FormatUse::WrittenOnly)
                << name;
            EXPECT_EQ(inParentheses.find("read only") != std::string::npos, info.use == FormatUse::ReadOnly) << name;
        }
        EXPECT_EQ(names, wantedNames);
        EXPECT_EQ(extensions, wantedExtensions);
    }
    EXPECT_EQ(described.size(), Formats().size());
}

TEST_F(FontConv, DoubleDashEndsTheOptions)
{
    WriteFileBytes(File("-font.f16"), WriteRaw(TestFont()));
    EXPECT_EQ(Shell("\"$F\" -- -font.f16 --x.psf").status, 0);
    EXPECT_EQ(ReadFileBytes(File("--x.psf")), WritePsf2(TestFont(), CodePageNumbered(437)));
    ToolRun run = Shell("\"$F\" -font.f16 out.psf");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("unknown option -font.f16; a file whose name starts with - goes after --"),
              std::string::npos)
        << run.err;
}

TEST_F(FontConv, BaseWithoutTheMissingCodesIsRefused)
{
    WriteFileBytes(File("font.fnt"), WriteEditorFile(TestFont()));
    WriteFileBytes(File("base.fnt"), WriteEditorFile(TestFont()));
    ToolRun run = RunTool({File("font.fnt"), File("out.psf"), "--base", File("base.fnt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "fontconv: " + File("base.fnt").string() + ": has no glyphs for codes 0 to 32 either\n");
    run = RunTool({File("font.fnt"), File("out.psf"), "--base", File("nothing.psf")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "fontconv: " + File("nothing.psf").string() + ": No such file or directory\n");
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"base.fnt", "font.fnt"}));
}

TEST_F(FontConv, WrongUseGetsOneLine)
{
    WriteFileBytes(File("font.fnt"), WriteEditorFile(TestFont()));
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{File("font.fnt")}, "give one input file and one output file"},
        {{File("font.fnt"), File("out.xyz")}, File("out.xyz").string() + ": the extension names no format"},
        {{File("font.fnt"), File("out.psf"), "--to", "otf"}, "unknown format \"otf\""},
        {{File("font.fnt"), File("out.psf"), "--scale", "2"}, "--scale is for a PNG sheet only"},
        {{File("font.fnt"), File("out.png"), "--scale", "0"}, "--scale takes a whole number from 1 to 32"},
        {{File("font.fnt"), File("out.pas"), "--name", "my font"}, "\"my font\" is no identifier"},
        {{File("font.fnt"), File("out.png"), "--colour"}, "unknown option --colour"},
        {{File("font.fnt"), File("out.png"), "--colour", "red"}, "unknown option --colour"},
        {{File("font.fnt"), File("out.png"), "--name"}, "--name needs a value"},
        {{File("font.fnt"), File("out.bdf"), "--name", "a\x01"
                                                       "b"},
         "--name: a font's name cannot hold control characters"},
        {{File("font.fnt"), File("out.psf"), "--base", File("font.fnt.old")}, "a base font is read by its extension"},
    };
    for (const auto& [arguments, message] : cases) {
        ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 2) << message;
        EXPECT_EQ(run.out, "") << message;
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"font.fnt"});
}

TEST_F(FontConv, VersionIsTheTreesAndHelpNamesIt)
{
    std::string version = Lines(ReadFileText(VERSION_FILE)).at(0);
    ToolRun run = RunTool({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "fontconv " + version + "\n");
    // The option ends the run before any file is looked at.
    EXPECT_EQ(RunTool({"--version", File("missing.fnt"), File("out.psf")}).out, run.out);
    EXPECT_NE(RunTool({"--help"}).out.find(" --version"), std::string::npos);
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{});
}

// The files as other programs read them.

TEST_F(FontConv, PsfxtableReadsTheGlyphsAndTheCodePage437Table)
{
    WriteFileBytes(File("font.f16"), WriteRaw(TestFont()));
    for (const char* format : {"psf1", "psf2", "psf"}) {
        SCOPED_TRACE(format);
        ConvertOk({File("font.f16"), File("font.psf"), "--to", format});
        std::string log = File("psfxtable.log").string();
        ASSERT_EQ(RunCommand({"psfxtable", "-i", File("font.psf"), "-ot", File("table.txt"), "-o", File("plain.psf"),
                              "-nt"},
                             {}, log, 20s),
                  0)
            << ReadFileText(log);
        std::vector<std::string> table;
        for (const std::string& line : Lines(ReadFileText(File("table.txt"))))
            if (!line.starts_with("#"))
                table.push_back(line);
        ASSERT_EQ(table.size(), 256u);
        EXPECT_EQ(table[0], "0x000\tU+0000");
        EXPECT_EQ(table[1], "0x001\tU+263a");
        EXPECT_EQ(table[65], "0x041\tU+0041");
        EXPECT_EQ(table[127], "0x07f\tU+2302");
        EXPECT_EQ(table[196], "0x0c4\tU+2500");
        EXPECT_EQ(table[255], "0x0ff\tU+00a0");
        // psfxtable's own copy of the glyphs, without a table, read back.
        ConvertOk({File("plain.psf"), File("plain.f16")});
        EXPECT_EQ(ReadFileBytes(File("plain.f16")), ReadFileBytes(File("font.f16")));
    }
}

TEST_F(FontConv, BdftopcfAcceptsTheBdf)
{
    WriteFileBytes(File("font.fnt"), WriteEditorFile(TestFont()));
    ConvertOk({File("font.fnt"), File("My-Font.bdf")});
    std::string log = File("bdftopcf.log").string();
    EXPECT_EQ(RunCommand({"bdftopcf", "-o", File("font.pcf"), File("My-Font.bdf")}, {}, log, 20s), 0);
    EXPECT_EQ(ReadFileText(log), "");
    EXPECT_GT(fs::file_size(File("font.pcf")), 4096u);
    EXPECT_NE(ReadFileText(File("My-Font.bdf")).find("FAMILY_NAME \"My-Font\"\n"), std::string::npos);
}

TEST_F(FontConv, FamilyIsTheUsersTextAsFreeTypeAndFontconfigReadIt)
{
    WriteFileBytes(File("font.f16"), WriteRaw(TestFont()));
    struct Named {
        std::string output;
        std::vector<std::string> options;
        std::string family;
    };
    const Named cases[] = {
        {"\u00FCber font.bdf", {}, "\u00FCber font"},
        {"x.bdf", {"--name", "My \"Font\", 2"}, "My \"Font\", 2"},
        {"\u00FCber font.ttf", {}, "\u00FCber font"},
        {"x.ttf", {"--name", "My Font"}, "My Font"},
        {"y.ttf", {"--name", "\U0001D510y \u00C6"}, "\U0001D510y \u00C6"},  // beyond U+FFFF too
    };
    for (const Named& test : cases) {
        SCOPED_TRACE(test.output);
        std::vector<std::string> arguments = {File("font.f16"), File(test.output)};
        arguments.insert(arguments.end(), test.options.begin(), test.options.end());
        ConvertOk(arguments);
        // A BDF as the X server takes it, through bdftopcf, which reads a
        // string's doubled quote as BDF defines it (FreeType's BDF reader
        // keeps both), its family as FreeType reads it; a TrueType font as
        // fontconfig finds it.
        std::string log = File("tool.log").string(), font = File(test.output).string();
        if (test.output.ends_with(".bdf")) {
            EXPECT_EQ(RunCommand({"bdftopcf", "-o", File("font.pcf"), font}, {}, log, 20s), 0);
            EXPECT_EQ(ReadFileText(log), "");
            EXPECT_EQ(RunCommandOutput({"/usr/bin/python3", "-c",
                                        "import sys, freetype\n"
                                        "print(freetype.Face(sys.argv[1]).family_name.decode(), end='')",
                                        File("font.pcf")},
                                       {}, log, 20s),
                      test.family);
        } else {
            EXPECT_EQ(RunCommandOutput({"fc-scan", "--format", "%{family}", font}, {}, log, 20s), test.family);
        }
    }
    // A name that no font can carry is refused in one line.
    for (const char* name : {"tab\there", "\xC3 half a character", ""}) {
        ToolRun run = RunTool({File("font.f16"), File("z.ttf"), "--name", name});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("--name: a font's name "), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1u);
    }
    EXPECT_FALSE(fs::exists(File("z.ttf")));
}

TEST_F(FontConv, FreePascalCompilesThePascalIntoTheFont)
{
    WriteFileBytes(File("font.f16"), WriteRaw(TestFont()));
    ConvertOk({File("font.f16"), File("font.pas"), "--name", "VgaFont"});
    // The folder is passed along as a place for the files of the check; the name must be the one
    // given with --name above.
    std::vector<uint8_t> bytes = PascalArrayBytes(ReadFileBytes(File("font.pas")), "VgaFont", folder);
    EXPECT_EQ(bytes, WriteEditorFile(TestFont()));
}

TEST_F(FontConv, CCompilerCompilesTheArrayIntoTheFont)
{
    WriteFileBytes(File("font.f16"), WriteRaw(TestFont()));
    ConvertOk({File("font.f16"), File("font.h")});
    ConvertOk({File("font.f16"), File("vga.c")});
    // The header included by two files of one program, and twice by one of
    // them; the .c file compiled on its own and linked to the array's name.
    std::ofstream(File("main.c")) << "#include <stdio.h>\n"
                                     "#include \"font.h\"\n"
                                     "#include \"font.h\"\n"
                                     "extern const unsigned char vga[256][16];\n"
                                     "int Other(FILE* out);\n"
                                     "int main(void) { return fwrite(font, 1, sizeof font, stdout) != 4096 ||\n"
                                     "    Other(stdout) || fwrite(vga, 1, sizeof vga, stdout) != 4096; }\n";
    std::ofstream(File("other.c")) << "#include <stdio.h>\n"
                                      "#include \"font.h\"\n"
                                      "int Other(FILE* out) { return fwrite(font, 1, sizeof font, out) != 4096; }\n";
    std::string log = File("cc.log").string();
    ASSERT_EQ(RunCommand({"gcc", "-std=c99", "-Wall", "-Wextra", "-Werror", "-o", File("check"), File("main.c"),
                          File("other.c"), File("vga.c")},
                         {}, log, 60s),
              0)
        << ReadFileText(log);
    ASSERT_EQ(RunCommand({"sh", "-c", "\"$0\" > \"$1\"", File("check"), File("out.bin")}, {}, log, 20s), 0);
    std::vector<uint8_t> raw = WriteRaw(TestFont()), expected;
    for (int copy = 0; copy < 3; ++copy)
        expected.insert(expected.end(), raw.begin(), raw.end());
    EXPECT_EQ(ReadFileBytes(File("out.bin")), expected);
}

namespace {

// A packed .COM taken apart as its start code does it: the LZ4 block behind
// the start code unpacked, and every E8 byte's word of an address turned
// back into the displacement of a call.
std::vector<uint8_t> UnpackedImage(const std::vector<uint8_t>& file, size_t startSize)
{
    std::vector<uint8_t> image(65536);
    int size = LZ4_decompress_safe(reinterpret_cast<const char*>(file.data() + startSize),
                                   reinterpret_cast<char*>(image.data()), int(file.size() - startSize), int(image.size()));
    EXPECT_GT(size, 0) << "no LZ4 block behind the start code";
    image.resize(size_t(std::max(size, 0)));
    for (size_t at = 0; at + 4 < image.size(); ++at) {
        if (image[at] != 0xE8)
            continue;
        uint32_t next = 0x100 + uint32_t(at) + 5;
        uint32_t displacement = uint32_t(image[at + 1] | image[at + 2] << 8) - next;
        image[at + 1] = uint8_t(displacement);
        image[at + 2] = uint8_t(displacement >> 8);
        at += 4;
    }
    return image;
}

}  // namespace

// Any font that fontconv reads becomes a DOS program: the stub of the DOS
// build (LOADFONT's code) with the font file's bytes at its end, packed
// behind the start code of the other programs. (tests/e2e runs them.)
TEST_F(FontConv, DosProgramIsTheStubWithTheFontInside)
{
    std::vector<uint8_t> stub = ReadFileBytes(FONT_PROGRAM_IMAGE), start = ReadFileBytes(PACKED_START);
    ASSERT_GT(stub.size(), 3568u);
    stub.resize(stub.size() - 3568);
    WriteFileBytes(File("font.f16"), WriteRaw(TestFont()));
    ConvertOk({File("font.f16"), File("font.psf.gz")});
    ConvertOk({File("font.f16"), File("font.fnt")});
    std::vector<uint8_t> fnt = ReadFileBytes(File("font.fnt"));
    for (const char* input : {"font.fnt", "font.psf.gz", "font.f16", DefaultConsoleFontPath}) {
        SCOPED_TRACE(input);
        fs::path in = fs::path(input).is_absolute() ? fs::path(input) : File(input);
        ConvertOk({in, File("MYFONT.COM")});
        ConvertOk({in, File("check.fnt")});
        std::vector<uint8_t> program = ReadFileBytes(File("MYFONT.COM"));
        ASSERT_GT(program.size(), start.size());
        // The start code as built, but for its three words at the end: Shift,
        // NeedParagraphs and PackedSize, the file's own length.
        EXPECT_TRUE(std::equal(start.begin(), start.end() - 6, program.begin()));
        EXPECT_EQ(program[start.size() - 2] | program[start.size() - 1] << 8, int(program.size()));
        std::vector<uint8_t> image = UnpackedImage(program, start.size());
        ASSERT_EQ(image.size(), stub.size() + 3568);
        EXPECT_TRUE(std::equal(stub.begin(), stub.end(), image.begin())) << "the stub's code changed";
        EXPECT_EQ(std::vector<uint8_t>(image.end() - 3568, image.end()), ReadFileBytes(File("check.fnt")));
        // Small: the code packs, and the glyphs too.
        EXPECT_LT(program.size(), stub.size() + 3568);
    }
    // --to com writes it to any output, standard output too.
    ToolRun run = RunTool({File("font.fnt"), "-", "--to", "com"});
    EXPECT_EQ(run.status, 0) << run.err;
    ConvertOk({File("font.fnt"), File("MYFONT.COM")});
    EXPECT_EQ(run.out, ReadFileText(File("MYFONT.COM")));
    EXPECT_EQ(UnpackedImage(ReadFileBytes(File("MYFONT.COM")), start.size()), Joined(stub, fnt));
}

// DOS runs a program only under an 8.3 name that ends in .COM and is no
// device's; a name that DOS could not run is refused before anything is
// read or written, and the file that was there stays.
TEST_F(FontConv, DosProgramNeedsANameThatDosRuns)
{
    WriteFileBytes(File("font.fnt"), WriteEditorFile(TestFont()));
    WriteFileBytes(File("nul.com"), {1, 2, 3});
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{File("font.fnt"), File("my-long-font.com")}, "an 8.3 name ending in .COM"},
        {{File("font.fnt"), File("MY FONT.COM")}, "an 8.3 name ending in .COM"},
        {{File("font.fnt"), File(".com"), "--to", "com"}, "an 8.3 name ending in .COM"},
        {{File("font.fnt"), File("font.bin"), "--to", "com"}, "an 8.3 name ending in .COM"},
        {{File("font.fnt"), File("font.co"), "--to", "com"}, "an 8.3 name ending in .COM"},
        {{File("font.fnt"), File("nul.com")}, "NUL is the name of a DOS device"},
        {{File("font.fnt"), File("Lpt1.COM")}, "LPT1 is the name of a DOS device"},
        {{File("font.fnt"), File("MYFONT.COM"), "--from", "com"}, "a DOS program is written only"},
    };
    for (const auto& [arguments, message] : cases) {
        ToolRun run = RunTool(arguments);
        EXPECT_NE(run.status, 0) << message;
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"font.fnt", "nul.com"}));
    EXPECT_EQ(ReadFileBytes(File("nul.com")), (std::vector<uint8_t>{1, 2, 3}));
    for (const char* name : {"A.COM", "MYFONT.com", "x_1~$!.Com", "FONT.COM.gz"})
        ConvertOk({File("font.fnt"), File(name)});
}
