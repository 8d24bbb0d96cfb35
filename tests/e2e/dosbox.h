// One run of DOSBox without a person: a fresh folder mounted as drive C:, a
// batch file that the DOSBox start runs and that ends DOSBox, key presses
// that reach the emulated keyboard, and DOSBox's own screenshots.
//
// Each run has its own X server (Xvfb) whose display number the server picks
// itself (-displayfd): it takes the first number that no other server on the
// machine holds, so tests running in parallel, and anybody else's X servers,
// never collide, and there is no list of numbers to keep in step.
//
// Every wait has a bound and ends with an exception that says what did not
// happen; the folder of a failed run (in the temporary folder) is kept for a
// look at its log, screenshots and files (every run's with E2E_KEEP=1).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "process.h"
#include "picture.h"

// The folder with the .COM programs of the DOS build.
std::filesystem::path DosProgramDirectory();

// The X key name that types a character (letters, digits, . - _ : \ and
// blank) in DOSBox.
std::string XKeyName(char c);

// Batch lines that run a command and write its exit code (ERRORLEVEL) in
// decimal to a file of drive C:. Two such files in one batch need names that
// differ in their first four characters.
std::vector<std::string> RunAndRecordExitCode(const std::string& command, const std::string& exitCodeFile);

class DosBox {
public:
    explicit DosBox(const std::string& runName);
    ~DosBox();

    std::filesystem::path Drive() const { return folder_ / "drive"; }
    std::filesystem::path Folder() const { return folder_; }
    // Copies a program of the DOS build onto drive C:.
    void Install(const std::string& program);
    void WriteDriveFile(const std::string& name, const std::vector<uint8_t>& bytes);
    // Takes away the write permission, which DOSBox shows as the read-only attribute.
    void MakeReadOnly(const std::string& name);
    std::vector<uint8_t> ReadDriveFile(const std::string& name) const;
    bool DriveFileExists(const std::string& name) const;

    // Starts DOSBox on a batch file made of these lines; after them DOSBox ends.
    void Start(const std::vector<std::string>& batchLines);

    // Key presses by X key names ("space", "Right", "shift+Tab", "F12").
    void Keys(const std::vector<std::string>& keys);
    // Printable text as key presses, then Enter when enter is true.
    void Type(const std::string& text, bool enter = true);

    // A screenshot taken now.
    Picture Shoot();
    // Screenshots until two in a row, some time apart, are the same picture;
    // when changedFrom is given, the settled picture must also differ from it.
    Picture WaitSettled(const Picture* changedFrom = nullptr);
    // Screenshots until one satisfies the condition.
    Picture WaitFor(const std::function<bool(const Picture&)>& condition, const std::string& what);

    // Waits for the batch to end and DOSBox to exit.
    void WaitForEnd();
    // The decimal number in a file that RunAndRecordExitCode wrote.
    int ExitCode(const std::string& exitCodeFile) const;

    // Keeps the run's folder although the test passed.
    void KeepFolder() { keep_ = true; }

private:
    std::string Log() const { return (folder_ / "log.txt").string(); }
    std::vector<std::string> Environment() const;
    void WaitUntilListening();
    void GiveToDos(const std::filesystem::path& file);
    [[noreturn]] void Fail(const std::string& what);

    std::filesystem::path folder_;
    std::unique_ptr<ChildProcess> xserver_;
    std::unique_ptr<ChildProcess> dosbox_;
    std::string display_;
    std::string window_;
    int shots_ = 0;
    bool keep_ = false;
};

// How long one wait may take before the run counts as hung.
constexpr std::chrono::seconds WaitBound{30};
