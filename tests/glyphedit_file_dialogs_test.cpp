// glyphedit's Save and Load dialogs, on the simulated PC with a real folder as drive C.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/dos_services.h"
#include "glyphedit/file_dialogs.h"
#include "glyphedit/font_tables.h"
#include "tests/glyphedit_dialog.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Pattern(uint8_t seed)
{
    Bytes bytes(FontFileBytes);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + i / 16 + seed);
    return bytes;
}

Bytes TableBytes()
{
    const uint8_t* table = reinterpret_cast<const uint8_t*>(&FontTable);
    return Bytes(table, table + FontFileBytes);
}

void SetTable(const Bytes& bytes) { std::memcpy(&FontTable, bytes.data(), FontFileBytes); }

void SaveDialog()
{
    ConsoleStart();
    SetBackground(Black);
    SaveFontDialog(FontTable);
}

void LoadDialog()
{
    ConsoleStart();
    SetBackground(Black);
    LoadFontDialog(FontTable);
}

class FileDialogs : public DialogTest {
protected:
    FileDialogs()
    {
        DiskFolder();
        SetTable(Pattern(0));
    }

    std::filesystem::path HostFile(const std::string& name) { return DiskFolder() / name; }

    Bytes FileBytes(const std::string& name)
    {
        std::string content = DiskFile(name);
        return Bytes(content.begin(), content.end());
    }

    void PutFile(const std::string& name, const Bytes& bytes, bool readOnly = false)
    {
        PutDiskFile(name, std::string(bytes.begin(), bytes.end()), readOnly);
    }

    // The outcome follows the line of the typed name, which may wrap.
    void ExpectOutcome(const std::string& message, uint8_t colour, int line = 4)
    {
        EXPECT_EQ(DialogLine(line), message);
        EXPECT_EQ(DialogColour(line), colour);
    }
};

}  // namespace

TEST_F(FileDialogs, SaveShowsItsDialogAndWritesTheTable)
{
    RunDialog(SaveDialog, "FONT.FNT");
    EXPECT_EQ(DialogLine(1), "\xC4\xC4\xC4 Save Font \xC4\xC4\xC4");
    EXPECT_EQ(DialogColour(1), 0x09);
    EXPECT_EQ(DialogLine(2), "");
    EXPECT_EQ(DialogLine(3), "Font name: FONT.FNT");
    EXPECT_EQ(DialogColour(3), 0x02);
    EXPECT_EQ(pc.TakeSnapshot().Attribute(39 + 11, 6), 0x0A);  // the typed name
    ExpectOutcome("Font saved.", 0x02);
    EXPECT_EQ(FileBytes("FONT.FNT"), Pattern(0));
}

TEST_F(FileDialogs, SavedFileLoadsBackByteForByte)
{
    RunDialog(SaveDialog, "round.fnt");
    SetTable(Pattern(99));
    RunDialog(LoadDialog, "ROUND.FNT");
    EXPECT_EQ(DialogLine(1), "\xC4\xC4\xC4 Load font \xC4\xC4\xC4");
    EXPECT_EQ(DialogColour(1), 0x09);
    EXPECT_EQ(DialogLine(3), "Font name: ROUND.FNT");
    ExpectOutcome("Font loaded.", 0x02);
    EXPECT_EQ(TableBytes(), Pattern(0));
}

// One record each way: a single write of the whole table, a single read of it,
// through a handle opened for reading and writing.
TEST_F(FileDialogs, SaveAndLoadAreOneTransferOfTheWholeRecord)
{
    auto dosCalls = [&](uint16_t function) {
        std::vector<Registers> calls;
        for (const sim::InterruptCall& call : pc.trace.interrupts)
            if (call.number == DosInterrupt && (call.before.AX & FunctionBits) == function) calls.push_back(call.before);
        return calls;
    };
    RunDialog(SaveDialog, "FONT.FNT");
    ASSERT_EQ(dosCalls(DosWrite).size(), 1u);
    EXPECT_EQ(dosCalls(DosWrite)[0].CX, FontFileBytes);
    pc.trace.Clear();
    RunDialog(LoadDialog, "FONT.FNT");
    ASSERT_EQ(dosCalls(DosOpen).size(), 1u);
    EXPECT_EQ(dosCalls(DosOpen)[0].AX & 0xFF, DosAccessReadWrite);
    ASSERT_EQ(dosCalls(DosRead).size(), 1u);
    EXPECT_EQ(dosCalls(DosRead)[0].CX, FontFileBytes);
}

TEST_F(FileDialogs, SaveReplacesAnExistingFileWhole)
{
    PutFile("OLD.FNT", Bytes(10000, 0xEE));
    RunDialog(SaveDialog, "OLD.FNT");
    ExpectOutcome("Font saved.", 0x02);
    EXPECT_EQ(FileBytes("OLD.FNT"), Pattern(0));
}

TEST_F(FileDialogs, LoadTakesTheFirstRecordOfALongerFile)
{
    Bytes longer = Pattern(5);
    longer.resize(FontFileBytes + 100, 0x77);
    PutFile("LONG.FNT", longer);
    RunDialog(LoadDialog, "LONG.FNT");
    ExpectOutcome("Font loaded.", 0x02);
    EXPECT_EQ(TableBytes(), Pattern(5));
}

TEST_F(FileDialogs, ShortOrEmptyFileLoadsNothing)
{
    for (size_t size : {size_t(0), size_t(16), size_t(FontFileBytes - 1)}) {
        Bytes shorter = Pattern(5);
        shorter.resize(size);
        PutFile("SHORT.FNT", shorter);
        RunDialog(LoadDialog, "SHORT.FNT");
        ExpectOutcome("File too short: font not loaded.", 0x0C);
        EXPECT_EQ(TableBytes(), Pattern(0)) << size;
    }
}

TEST_F(FileDialogs, RefusedSavesChangeNothing)
{
    PutFile("LOCKED.FNT", Bytes(100, 0x11), true);
    std::filesystem::create_directory(HostFile("FOLDER"));
    for (const char* name : {"", "LOCKED.FNT", "FOLDER", "NOWHERE\\FONT.FNT"}) {
        RunDialog(SaveDialog, name);
        ExpectOutcome("File not saved.", 0x0C);
    }
    EXPECT_EQ(FileBytes("LOCKED.FNT"), Bytes(100, 0x11));
    EXPECT_TRUE(std::filesystem::is_directory(HostFile("FOLDER")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DiskFolder()), {}), 2);
}

TEST_F(FileDialogs, RefusedLoadsKeepTheTable)
{
    PutFile("LOCKED.FNT", Pattern(3), true);
    std::filesystem::create_directory(HostFile("FOLDER"));
    for (const char* name : {"", "LOCKED.FNT", "FOLDER", "MISSING.FNT"}) {
        RunDialog(LoadDialog, name);
        ExpectOutcome("File could not be opened.", 0x0C);
        EXPECT_EQ(TableBytes(), Pattern(0)) << name;
    }
}

// DOSBox's DOS would take * and ? as a pattern: a save would create a file
// of that name, delete the files that match and leave its temporary file; a
// load would open the first match. No such name reaches DOS.
TEST_F(FileDialogs, WildcardNamesTouchNoFile)
{
    PutFile("KEEP.FNT", Pattern(1));
    PutFile("RO.FNT", Pattern(2), true);
    for (const char* name : {"*.FNT", "K?EP.FNT", "*.*", "R?.FNT", "A:\\*.FNT"}) {
        RunDialog(SaveDialog, name);
        ExpectOutcome("File not saved.", 0x0C);
        RunDialog(LoadDialog, name);
        ExpectOutcome("File could not be opened.", 0x0C);
        EXPECT_EQ(TableBytes(), Pattern(0)) << name;
    }
    EXPECT_EQ(FileBytes("KEEP.FNT"), Pattern(1));
    EXPECT_EQ(FileBytes("RO.FNT"), Pattern(2));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DiskFolder()), {}), 2) << "no file made";
}

TEST_F(FileDialogs, FullDiskLeavesNoPartialFileAndTheOldOneAsItWas)
{
    PutFile("OLD.FNT", Bytes(100, 0x11));
    pc.dos.SetFreeSpace(FontFileBytes - 200);
    RunDialog(SaveDialog, "NEW.FNT");
    ExpectOutcome("Write failed: file not saved.", 0x0C);
    EXPECT_FALSE(std::filesystem::exists(HostFile("NEW.FNT")));
    RunDialog(SaveDialog, "OLD.FNT");
    ExpectOutcome("Write failed: file not saved.", 0x0C);
    EXPECT_EQ(FileBytes("OLD.FNT"), Bytes(100, 0x11));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DiskFolder()), {}), 1) << "nothing left beside it";
}

// The new content is written beside the old file in its own folder and takes
// its place only when whole; a file that happens to bear the temporary name
// is not touched.
TEST_F(FileDialogs, ReplacingAFileLeavesNothingElseBehind)
{
    std::filesystem::create_directory(HostFile("SUB"));
    PutFile("SUB/OLD.FNT", Bytes(10000, 0xEE));
    PutFile("SUB/~SAVING0.TMP", Bytes(5, 0x22));
    PutFile("~SAVING0.TMP", Bytes(5, 0x33));
    RunDialog(SaveDialog, "SUB\\OLD.FNT");
    ExpectOutcome("Font saved.", 0x02);
    EXPECT_EQ(FileBytes("SUB/OLD.FNT"), Pattern(0));
    EXPECT_EQ(FileBytes("SUB/~SAVING0.TMP"), Bytes(5, 0x22));
    EXPECT_EQ(FileBytes("~SAVING0.TMP"), Bytes(5, 0x33));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(HostFile("SUB")), {}), 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DiskFolder()), {}), 2);
}

// DOS opens a device name in any folder and with any extension: a load would
// read zeros over the whole font (NUL, PRN) or wait for input (CON, AUX), a
// save would store nothing or write the bytes over the screen.
constexpr const char* DeviceNames[] = {"NUL", "NUL.FNT", "PRN", "prn.fnt", "LPT1", "CON", "AUX", "COM1", "SUB\\NUL"};

TEST_F(FileDialogs, DeviceNamesAreNotLoaded)
{
    std::filesystem::create_directory(HostFile("SUB"));
    for (const char* name : DeviceNames) {
        RunDialog(LoadDialog, name);
        ExpectOutcome("File could not be opened.", 0x0C);
        EXPECT_EQ(TableBytes(), Pattern(0)) << name;
    }
}

TEST_F(FileDialogs, DeviceNamesAreNotSavedTo)
{
    std::filesystem::create_directory(HostFile("SUB"));
    for (const char* name : DeviceNames) {
        RunDialog(SaveDialog, name);
        ExpectOutcome("File not saved.", 0x0C);
        EXPECT_EQ(DialogLine(5), "") << name << ": nothing written over the screen";
    }
    EXPECT_EQ(pc.dos.Printed(), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DiskFolder()), {}), 1);
}

TEST_F(FileDialogs, NameIsCutAfter79Characters)
{
    std::string path;
    while (path.size() < 74) path += ".\\";
    path += "F.FNT";
    ASSERT_EQ(path.size(), 79u);
    RunDialog(SaveDialog, path + "\\MORE");  // whole, the name would lie inside a file
    ExpectOutcome("Font saved.", 0x02, 6);
    EXPECT_EQ(FileBytes("F.FNT"), Pattern(0));
}

TEST_F(FileDialogs, BlanksAroundTheNameReachDos)
{
    // DOS takes no blank in a file name: a name passed on with its blanks fails.
    for (const char* name : {" FONT.FNT", "FONT.FNT "}) {
        RunDialog(SaveDialog, name);
        ExpectOutcome("File not saved.", 0x0C);
    }
    EXPECT_FALSE(std::filesystem::exists(HostFile("FONT.FNT")));
}

TEST_F(FileDialogs, EscapeClearsTheTypedName)
{
    pc.keyboard.Type("WRONG");
    pc.keyboard.Press(sim::Keys::Escape);
    RunDialog(SaveDialog, "RIGHT.FNT");
    ExpectOutcome("Font saved.", 0x02);
    EXPECT_TRUE(std::filesystem::exists(HostFile("RIGHT.FNT")));
    EXPECT_FALSE(std::filesystem::exists(HostFile("WRONG")));
    EXPECT_FALSE(std::filesystem::exists(HostFile("WRONGRIG.FNT")));
}
