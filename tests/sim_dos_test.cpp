// The simulated DOS: files in the test's folder, errors the DOS way, standard
// output and the exit.
#include <gtest/gtest.h>

#include "platform/bios_services.h"
#include "platform/dos_services.h"
#include "platform/sim/pc_test.h"

using namespace sim;

namespace {

class SimDos : public PcTest {
protected:
    // The result is dropped; the call is made for its effect, before the body of each test runs.
    SimDos() { DiskFolder(); }

    // INT 21h; returns the carry flag, AX in ax.
    bool Dos(uint16_t ax, uint16_t bx, uint16_t cx, const void* data, uint16_t& out)
    {
        Registers r{};
        r.AX = ax;
        r.BX = bx;
        r.CX = cx;
        // Services that take no pointer still get a valid DS:DX: null is replaced by an empty
        // string before its address is taken.
        FarAddress at = AddressOf(data ? data : "");
        r.DS = at.Segment;
        r.DX = at.Offset;
        CallInterrupt(DosInterrupt, r);
        // AX is handed back in both cases: it is the result when carry is clear and the error code
        // when it is set.
        out = r.AX;
        return r.Flags & CarryFlag;
    }
    // A create or an open of name: the handle, or the error expected of it.
    uint16_t OpenWith(uint16_t function, const char* name, uint16_t expectedError)
    {
        uint16_t ax;
        bool failed = Dos(function, 0, 0, name, ax);
        EXPECT_EQ(failed, expectedError != 0) << name;
        if (failed) {
            EXPECT_EQ(ax, expectedError) << name;
        }
        return ax;
    }
    uint16_t Open(const char* name, uint8_t access, uint16_t expectedError = 0)
    {
        return OpenWith(uint16_t(DosOpen | access), name, expectedError);
    }
    uint16_t Create(const char* name, uint16_t expectedError = 0) { return OpenWith(DosCreate, name, expectedError); }
    // Expects carry to be clear but does not check the count, because a full disk is reported as a
    // short count and not as an error. The length goes into a 16-bit register, so text must stay
    // below 65536 bytes.
    uint16_t Write(uint16_t handle, const std::string& text)
    {
        uint16_t ax;
        EXPECT_FALSE(Dos(DosWrite, handle, uint16_t(text.size()), text.data(), ax));
        return ax;
    }
    void Close(uint16_t handle)
    {
        uint16_t ax;
        EXPECT_FALSE(Dos(DosClose, handle, 0, nullptr, ax));
    }
};

TEST_F(SimDos, CreatedFileIsWrittenAndReadBack)
{
    uint16_t handle = Create("font.fnt");
    // Handles 0 to 4 are the standard ones that DOS opens for a program, so the first file gets 5
    // or more.
    EXPECT_GE(handle, 5);
    EXPECT_EQ(Write(handle, "glyphs"), 6);
    Close(handle);
    // The file was created in lower case and is found in the host folder in upper case; the
    // mixed-case open below must reach the same file.
    EXPECT_EQ(DiskFile("FONT.FNT"), "glyphs");

    handle = Open("Font.Fnt", DosAccessReadWrite);
    // Zeroed because the read brings six bytes and no terminator, and the string comparison needs
    // one.
    char buffer[16] = {};
    uint16_t got;
    EXPECT_FALSE(Dos(DosRead, handle, sizeof buffer, buffer, got));
    EXPECT_EQ(got, 6);
    EXPECT_STREQ(buffer, "glyphs");
    Close(handle);
    // Both handles have been closed, so none may still be counted as open.
    EXPECT_EQ(pc.dos.OpenFiles(), 0);
}

TEST_F(SimDos, CreateCutsAnExistingFileToNothing)
{
    PutDiskFile("OLD.TXT", "long old content");
    Close(Create("old.txt"));
    EXPECT_EQ(DiskFile("OLD.TXT"), "");
}

TEST_F(SimDos, ReadOnlyFileRefusesWritingButNotReading)
{
    PutDiskFile("LOCKED.FNT", "keep", true);
    // Create would cut the file to nothing, so it must be refused before it touches the content;
    // the last line of the test checks that.
    Create("LOCKED.FNT", DosAccessDenied);
    Open("LOCKED.FNT", DosAccessWrite, DosAccessDenied);
    Open("LOCKED.FNT", DosAccessReadWrite, DosAccessDenied);
    uint16_t ax;
    EXPECT_TRUE(Dos(DosDelete, 0, 0, "LOCKED.FNT", ax));
    EXPECT_EQ(ax, DosAccessDenied);
    Close(Open("LOCKED.FNT", DosAccessRead));
    EXPECT_EQ(DiskFile("LOCKED.FNT"), "keep");
}

TEST_F(SimDos, DirectoryIsNotAFile)
{
    std::filesystem::create_directory(DiskFolder() / "SUB");
    Create("SUB", DosAccessDenied);
    Open("sub", DosAccessRead, DosAccessDenied);
    uint16_t ax;
    EXPECT_TRUE(Dos(DosDelete, 0, 0, "SUB", ax));
    EXPECT_EQ(ax, DosAccessDenied);
    // Both parts of the path are matched without regard to case, and the backslash becomes a step
    // into the host's SUB folder.
    Close(Create("sub\\inner.txt"));
    EXPECT_TRUE(std::filesystem::exists(DiskFolder() / "SUB" / "INNER.TXT"));
}

TEST_F(SimDos, NamesThatCannotBeFound)
{
    // A name missing from an existing folder is "file not found", and so is an empty name. A
    // missing folder, a wildcard, a drive that was not added or a step above the root is "path not
    // found".
    struct Case {
        const char* name;
        uint16_t error;
    } cases[] = {
        {"MISSING.TXT", DosFileNotFound},
        {"NODIR\\A.TXT", DosPathNotFound},
        {"BAD*.TXT", DosPathNotFound},
        {"", DosFileNotFound},
        {"A:\\X.TXT", DosPathNotFound},
        {"..\\X.TXT", DosPathNotFound},
    };
    for (const auto& c : cases)
        Open(c.name, DosAccessRead, c.error);
}

TEST_F(SimDos, LongNamesAreCutToEightAndThree)
{
    // The name is cut after eight characters and the extension after three, without an error.
    Close(Create("longfilename.text"));
    EXPECT_TRUE(std::filesystem::exists(DiskFolder() / "LONGFILE.TEX"));
}

TEST_F(SimDos, AccessModeIsHonoured)
{
    PutDiskFile("DATA.BIN", "abc");
    uint16_t handle = Open("DATA.BIN", DosAccessRead);
    uint16_t ax;
    EXPECT_TRUE(Dos(DosWrite, handle, 1, "x", ax));
    EXPECT_EQ(ax, DosAccessDenied);
    Close(handle);
    handle = Open("DATA.BIN", DosAccessWrite);
    char c;
    EXPECT_TRUE(Dos(DosRead, handle, 1, &c, ax));
    EXPECT_EQ(ax, DosAccessDenied);
    Close(handle);
    // Only 0, 1 and 2 are access modes: read, write and both.
    Open("DATA.BIN", 3, DosInvalidAccessCode);
}

TEST_F(SimDos, FullDiskTakesFewerBytesThanAsked)
{
    pc.dos.SetFreeSpace(4);
    uint16_t handle = Create("BIG.FNT");
    // Four of the ten bytes fit. Write also expects carry to be clear, so a full disk shows only
    // in the count, and the next write takes 0 bytes.
    EXPECT_EQ(Write(handle, "0123456789"), 4);
    EXPECT_EQ(Write(handle, "more"), 0);
    Close(handle);
    EXPECT_EQ(DiskFile("BIG.FNT"), "0123");
}

TEST_F(SimDos, DeletedOrCutFileGivesItsRoomBack)
{
    PutDiskFile("OLD.TXT", "0123456789");
    // Set after the old file is in place, so its 10 bytes are not taken from these 2; cutting the
    // file then gives 10 + 2 = 12.
    pc.dos.SetFreeSpace(2);
    uint16_t handle = Create("OLD.TXT");  // cut to nothing: 12 bytes free
    EXPECT_EQ(Write(handle, std::string(20, 'a')), 12);
    Close(handle);
    uint16_t ax;
    // The file now holds all 12 bytes and nothing is free. Deleting it must return exactly those
    // 12 to the next file.
    EXPECT_FALSE(Dos(DosDelete, 0, 0, "OLD.TXT", ax));
    handle = Create("NEW.TXT");
    EXPECT_EQ(Write(handle, std::string(20, 'b')), 12);
    Close(handle);
}

TEST_F(SimDos, CreateNewRefusesAnExistingFile)
{
    PutDiskFile("OLD.TXT", "keep");
    // Unlike a plain create, which empties an existing file, this function must leave it as it
    // was.
    OpenWith(DosCreateNew, "OLD.TXT", DosFileExists);
    EXPECT_EQ(DiskFile("OLD.TXT"), "keep");
    uint16_t handle = OpenWith(DosCreateNew, "new.txt", 0);
    EXPECT_EQ(Write(handle, "made"), 4);
    Close(handle);
    EXPECT_EQ(DiskFile("NEW.TXT"), "made");
}

TEST_F(SimDos, RenameGivesAFileANameThatIsFree)
{
    std::filesystem::create_directory(DiskFolder() / "SUB");
    PutDiskFile("A.TXT", "a");
    PutDiskFile("TAKEN.TXT", "t");
    // DS:DX points to the old name and ES:DI to the new one. The result is 0 for success,
    // otherwise the error code from AX.
    auto rename = [&](const char* from, const char* to) {
        Registers r{};
        r.AX = DosRename;
        FarAddress old = AddressOf(from), now = AddressOf(to);
        r.DS = old.Segment;
        r.DX = old.Offset;
        r.ES = now.Segment;
        r.DI = now.Offset;
        CallInterrupt(0x21, r);
        return r.Flags & CarryFlag ? r.AX : uint16_t(0);
    };
    // The refused renames come first, because A.TXT must still be there for the one that succeeds.
    EXPECT_EQ(rename("A.TXT", "TAKEN.TXT"), DosAccessDenied);
    EXPECT_EQ(rename("NONE.TXT", "B.TXT"), DosFileNotFound);
    EXPECT_EQ(rename("A.TXT", "NUL"), DosAccessDenied);
    // With a path in the new name a rename moves the file to another folder of the same drive.
    EXPECT_EQ(rename("a.txt", "sub\\b.txt"), 0);
    EXPECT_EQ(DiskFile("SUB/B.TXT"), "a");
    EXPECT_EQ(DiskFile("TAKEN.TXT"), "t");
    EXPECT_FALSE(std::filesystem::exists(DiskFolder() / "A.TXT"));
}

TEST_F(SimDos, OtherDrivesHaveFoldersAndRoomOfTheirOwn)
{
    std::filesystem::path floppy = DiskFolder() / "FLOPPY";
    std::filesystem::create_directory(floppy);
    // Drive A has room for 6 bytes. Its root is a folder inside that of drive C, so the test can
    // read the floppy's file as FLOPPY/DISK.TXT.
    pc.dos.AddDrive('a', floppy, 6);
    uint16_t handle = Create("a:\\disk.txt");
    EXPECT_EQ(Write(handle, "0123456789"), 6);
    Close(handle);
    EXPECT_EQ(DiskFile("FLOPPY/DISK.TXT"), "012345");
    handle = Create("HOST.TXT");  // drive C has room without end
    EXPECT_EQ(Write(handle, "0123456789"), 10);
    Close(handle);
    // Drive B was never added, so its path does not exist, although drive A has a file of that
    // name.
    Open("B:\\DISK.TXT", 0, DosPathNotFound);

    Registers r{};
    r.AX = DosRename;
    FarAddress from = AddressOf("A:DISK.TXT"), to = AddressOf("C:\\DISK.TXT");
    r.DS = from.Segment;
    r.DX = from.Offset;
    r.ES = to.Segment;
    r.DI = to.Offset;
    CallInterrupt(DosInterrupt, r);
    EXPECT_TRUE(r.Flags & CarryFlag);
    // A rename changes only directory entries and copies no data, so it cannot go from one drive
    // to another.
    EXPECT_EQ(r.AX, DosNotSameDevice);
}

TEST_F(SimDos, SeekAndZeroLengthWriteSetTheLength)
{
    uint16_t handle = Create("S.TXT");
    Write(handle, "abcdef");
    Registers r{};
    r.AX = DosSeek | DosSeekFromStart;
    r.BX = handle;
    // The offset is CX:DX, and CX is still zero from the initialisation.
    r.DX = 2;
    CallInterrupt(DosInterrupt, r);
    EXPECT_EQ(r.AX, 2);
    // A write of zero bytes sets the file's end at the current position, so the six bytes become
    // two.
    Write(handle, "");
    r.AX = DosSeek | DosSeekFromEnd;
    // The structure has been through an interrupt, so the inputs are set again before it is
    // reused.
    r.BX = handle;
    r.CX = r.DX = 0;
    CallInterrupt(DosInterrupt, r);
    // A seek to the end with offset zero returns the position there, which is the file's length.
    EXPECT_EQ(r.AX, 2);
    Close(handle);
    EXPECT_EQ(DiskFile("S.TXT"), "ab");
}

TEST_F(SimDos, ClosedOrUnknownHandleIsInvalid)
{
    uint16_t handle = Create("C.TXT");
    Close(handle);
    uint16_t ax;
    // The first close freed the handle, so a second one must fail and not close something else.
    EXPECT_TRUE(Dos(DosClose, handle, 0, nullptr, ax));
    EXPECT_EQ(ax, DosInvalidHandle);
    EXPECT_TRUE(Dos(DosWrite, 99, 1, "x", ax));
    EXPECT_EQ(ax, DosInvalidHandle);
}

TEST_F(SimDos, StandardOutputGoesToTheScreenOrTheBuffer)
{
    Write(1, "one\r\ntwo");
    Snapshot s = pc.TakeSnapshot();
    EXPECT_EQ(s.Character(1, 1), 'o');
    EXPECT_EQ(s.Character(3, 2), 'o');
    // "two" ends on the second row after three characters. The cursor counts from zero, so that is
    // row 1, column 3, while Character counts from one.
    EXPECT_EQ(s.CursorPosition, 0x0103);

    pc.dos.RedirectStandardOutput();
    Write(1, "three");
    EXPECT_EQ(pc.dos.StandardOutput(), "three");
    // Without the redirection the 't' of "three" would stand here, right after "two".
    EXPECT_EQ(pc.TakeSnapshot().Character(4, 2), ' ');
}

TEST_F(SimDos, DeviceNamesAreDevicesNotFiles)
{
    uint16_t con = Create("con");
    Write(con, "hi");
    Close(con);
    // The extension does not matter: NUL.TXT is still the device, takes all bytes and leaves no
    // file in the folder.
    uint16_t nul = Open("NUL.TXT", DosAccessWrite);
    EXPECT_EQ(Write(nul, "gone"), 4);
    Close(nul);
    EXPECT_EQ(pc.TakeSnapshot().Character(2, 1), 'i');
    EXPECT_TRUE(std::filesystem::is_empty(DiskFolder()));
}

TEST_F(SimDos, DeviceInformationTellsDevicesFromFiles)
{
    std::filesystem::create_directory(DiskFolder() / "SUB");
    PutDiskFile("FONT.FNT", "x");
    // Bit 7 of the information word marks a device. It is set for each device name, whatever
    // folder or extension comes with it, and clear for the real file, whose low bits give the
    // drive number, 2 for C.
    struct Case {
        const char* name;
        uint16_t information;
    } cases[] = {
        {"CON", 0x80D3},
        {"nul.fnt", 0x8084},
        {"SUB\\NUL", 0x8084},
        {"PRN.PAS", 0x80A0},
        {"LPT1", 0x80A0},
        {"AUX", 0x80C0},
        {"COM2.FNT", 0x80C0},
        {"FONT.FNT", 0x0002},
    };
    for (const auto& c : cases) {
        uint16_t handle = Open(c.name, DosAccessReadWrite);
        uint16_t ax;
        EXPECT_FALSE(Dos(DosDeviceInformation, handle, 0, nullptr, ax)) << c.name;
        EXPECT_EQ(ax, c.information) << c.name;
        Close(handle);
    }
    uint16_t ax;
    EXPECT_FALSE(Dos(DosDeviceInformation, 1, 0, nullptr, ax));
    EXPECT_EQ(ax, 0x80D3);
    pc.dos.RedirectStandardOutput();
    EXPECT_FALSE(Dos(DosDeviceInformation, 1, 0, nullptr, ax));
    // Redirected output behaves as a file, so the device bit is gone from the same handle.
    EXPECT_EQ(ax & 0x80, 0);
    EXPECT_TRUE(Dos(DosDeviceInformation, 19, 0, nullptr, ax));
    EXPECT_EQ(ax, DosInvalidHandle);
}

TEST_F(SimDos, DevicesTakeAndGiveWhatDosDevicesDo)
{
    uint16_t printer = Create("PRN.FNT");
    EXPECT_EQ(Write(printer, "page"), 4);
    Close(printer);
    // The bytes sent to the printer are kept for the test to read, and no PRN.FNT appears in the
    // folder.
    EXPECT_EQ(pc.dos.Printed(), "page");

    char buffer[8];
    uint16_t ax;
    for (const char* name : {"NUL", "LPT2"}) {
        uint16_t handle = Open(name, DosAccessReadWrite);
        EXPECT_FALSE(Dos(DosRead, handle, sizeof buffer, buffer, ax)) << name;
        // Zero bytes with carry clear is how DOS reports the end of a file, so a program reading
        // these devices stops normally.
        EXPECT_EQ(ax, 0) << name;
        Close(handle);
    }

    uint16_t serial = Open("AUX", DosAccessReadWrite);
    // The serial port is different: it opens, but reading and writing both fail, each with its own
    // error code.
    EXPECT_TRUE(Dos(DosRead, serial, sizeof buffer, buffer, ax));
    EXPECT_EQ(ax, DosReadFault);
    EXPECT_TRUE(Dos(DosWrite, serial, 1, "x", ax));
    EXPECT_EQ(ax, DosWriteFault);
    Close(serial);
    EXPECT_TRUE(std::filesystem::is_empty(DiskFolder()));
}

TEST_F(SimDos, ExitEndsTheRunWithItsCode)
{
    RunOutcome outcome = Run([] {
        Registers r{};
        // The exit code travels in AL, the low byte of AX.
        r.AX = DosExit | 7;
        CallInterrupt(DosInterrupt, r);
    });
    EXPECT_TRUE(outcome.ExitedWith(7)) << Describe(outcome);
}

// A Ctrl-Break that the BIOS noted and nobody cleared: the next DOS call acts
// on it, once. With the break watch on, the program's handler takes it and
// the call goes on; without, DOS's own handler ends the program instead of
// the exit it asked for.
TEST_F(SimDos, NotedBreakIsActedOnAtTheNextCall)
{
    StartBreakWatch();
    pc.keyboard.PressCtrlBreak();
    Registers key{};
    key.AX = KeyboardRead;  // takes the break's 0000h key
    CallInterrupt(KeyboardInterrupt, key);
    // Clears only the program's flag. The BIOS's bit stays set, so if the flag is up again after
    // the write, the DOS call must have raised it.
    ClearBreakRequest();
    EXPECT_EQ(PeekByte(BiosDataSegment, BdaBreakFlag) & BreakPressedBit, BreakPressedBit);
    Write(1, "on");
    EXPECT_TRUE(BreakRequested()) << "the watch's handler did not see the break";
    EXPECT_EQ(PeekByte(BiosDataSegment, BdaBreakFlag) & BreakPressedBit, 0);
    // The break is handled before the output: ^C and a new line are printed first, then the
    // interrupted write goes on and puts "on" in the second row.
    EXPECT_EQ(pc.TakeSnapshot().RowText(1).substr(0, 2), "^C");
    EXPECT_EQ(pc.TakeSnapshot().RowText(2).substr(0, 3), "on ");
    ClearBreakRequest();
    Write(1, "!");
    // The first call cleared the BIOS's bit, so this one finds nothing to act on.
    EXPECT_FALSE(BreakRequested()) << "the same break acted on twice";
    StopBreakWatch();

    struct Case {
        const char* Name;
        bool Noted;
        uint8_t ExitCode;
    };
    for (const Case& c : {Case{"noted", true, DosBreakExitCode}, Case{"cleared", false, 255}}) {
        SCOPED_TRACE(c.Name);
        // Setting the bit directly, with the watch off, leaves the exit call as the first to see
        // the break. DOS then ends the program with its own code in place of the 255 asked for.
        if (c.Noted)
            PokeByte(BiosDataSegment, BdaBreakFlag, BreakPressedBit);
        RunOutcome outcome = Run([] {
            Registers r{};
            r.AX = DosExit | 255;
            CallInterrupt(DosInterrupt, r);
        });
        EXPECT_TRUE(outcome.ExitedWith(c.ExitCode)) << Describe(outcome);
    }
}

}  // namespace
