// A PC that runs the real DOS programs without a person, for the end-to-end
// tests: a drive of files, a batch file that the PC runs from its start and
// that ends the run, key presses, screenshots and the exit codes that the
// batch wrote. Two PCs that share nothing: DOSBox (dosbox.h) and QEMU with
// FreeDOS (qemu.h); a test is written once against this class and runs on
// the one that E2E_PC names ("dosbox", the default, or "qemu").
//
// Every wait has a bound and ends with an exception that says what did not
// happen; the folder of a failed run (in the temporary folder) is kept for a
// look at its log, screenshots and files (every run's with E2E_KEEP=1).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/picture.h"
#include "tools/screenshot/screenshot.h"
#include "snapshot/snapshot.h"

// The folder with the .COM programs of the DOS build.
std::filesystem::path DosProgramDirectory();

// The X key name that types a character (letters, digits, . - _ : \ * ? and
// blank); a capital is a chord with Shift.
std::string XKeyName(char c);

class Machine {
public:
    virtual ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    virtual std::string Name() const = 0;  // "DOSBox", "QEMU"
    // How the PC's screenshots draw a character cell.
    virtual CellWidth Cells() const = 0;

    // The run's folder, and in it the files of the drive that the batch runs
    // on: what the test puts there before the start, what DOS left there
    // after the end.
    std::filesystem::path Folder() const { return folder_; }
    std::filesystem::path Drive() const { return folder_ / "drive"; }
    // Copies a program of the DOS build onto the drive.
    void Install(const std::string& program);
    void WriteDriveFile(const std::string& name, const std::vector<uint8_t>& bytes);
    // Takes away the write permission: the file has the read-only attribute in DOS.
    void MakeReadOnly(const std::string& name);
    std::vector<uint8_t> ReadDriveFile(const std::string& name) const;
    bool DriveFileExists(const std::string& name) const;

    // The letter of the drive that a run's own floppy goes in.
    virtual char FloppyDrive() const = 0;
    // Puts a copy of a floppy image in that drive for the run (before the
    // start); FloppyImage is the copy as the run left it.
    virtual void InsertFloppy(const std::filesystem::path& image) = 0;
    virtual std::filesystem::path FloppyImage() const = 0;

    // Batch lines that run a command and write its exit code (ERRORLEVEL) in
    // decimal to a file of the drive: a count-down of IF ERRORLEVEL lines,
    // which every DOS shell knows. Two such files in one batch need names
    // that differ in their first four characters.
    virtual std::vector<std::string> RunAndRecordExitCode(const std::string& command,
                                                          const std::string& exitCodeFile) const;

    // The batch lines that make a Ctrl-Break (the key "ctrl+Pause") reach the
    // programs that follow them; the PC installs what they need.
    virtual std::vector<std::string> BreakKeySetup() = 0;
    // Whether the PC's DOS acts on a Ctrl-Break that no program takes as its
    // own: it ends the program at its next DOS call, and the shell asks
    // "Terminate batch file?".
    virtual bool DosActsOnBreak() const = 0;
    // The question is a failure of the run, unless a test expects it: then
    // it is answered No, and the batch goes on.
    void ExpectTerminatePrompt() { terminatePromptExpected_ = true; }

    // The pixels of a screen (the adapter state shown) that this PC is known
    // to draw wrongly: left out of the comparison with the simulated PC.
    virtual std::vector<PixelMask> KnownWrongPixels(const Snapshot&) const { return {}; }
    // Whether the DAC keeps the six bits of a colour value, as a VGA's does,
    // and drops the two above them.
    virtual bool DacKeepsSixBits() const { return true; }

    // Starts the PC on a batch file made of these lines; after them the PC ends.
    virtual void Start(const std::vector<std::string>& batchLines) = 0;

    // Key presses by X key names ("space", "Right", "shift+Tab", "ctrl+Pause").
    virtual void Keys(const std::vector<std::string>& keys) = 0;
    // Printable text as key presses, then Enter when enter is true.
    void Type(const std::string& text, bool enter = true);

    // A screenshot taken now.
    virtual Picture Shoot() = 0;
    // The text page now, characters and attributes, on a PC whose memory the
    // harness can read; none elsewhere.
    virtual std::optional<std::vector<uint8_t>> TextPage() { return std::nullopt; }
    // The black screen of this PC, as before anything is drawn.
    Picture Black() const;
    // Screenshots until two in a row, some time apart, are the same picture
    // and the PC is idle; when changedFrom is given,
    // the settled picture must also differ from it.
    Picture WaitSettled(const Picture* changedFrom = nullptr);
    // Screenshots until one satisfies the condition.
    Picture WaitFor(const std::function<bool(const Picture&)>& condition, const std::string& what);

    // Waits until WAITKEY, run after the program under test, waits for its
    // key: the program's last screen is whole then, and a key sent earlier
    // might reach the shell between the two (a break there is the shell's).
    virtual void WaitForWaitKey() = 0;
    // Waits for the batch to end and the PC to stop; the drive then holds
    // what DOS left on it.
    virtual void WaitForEnd() = 0;
    // The decimal number in a file that RunAndRecordExitCode wrote.
    int ExitCode(const std::string& exitCodeFile) const;

    // Keeps the run's folder although the test passed.
    void KeepFolder() { keep_ = true; }

protected:
    Machine(const std::string& pcName, const std::string& runName);
    std::string Log() const { return (folder_ / "log.txt").string(); }
    // A file that the test put on the drive, ready for the PC to use.
    virtual void Staged(const std::filesystem::path&) {}
    // False while the PC has work under way that its screen does not show
    // yet: keys typed that the program has not read, a disk at work (a
    // program that writes a file leaves its screen as it is meanwhile).
    virtual bool Idle() { return true; }
    bool TerminatePromptExpected() const { return terminatePromptExpected_; }
    [[noreturn]] void Fail(const std::string& what);

private:
    std::filesystem::path folder_;
    bool keep_ = false;
    bool terminatePromptExpected_ = false;
};

// The PC that E2E_PC names, for a run of this name.
std::unique_ptr<Machine> MakeMachine(const std::string& runName);

// How long one wait may take before the run counts as hung.
constexpr std::chrono::seconds WaitBound{30};
