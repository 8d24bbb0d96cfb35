// A scenario: one program run on a PC (DOSBox or QEMU, machine.h) with key
// presses and screenshots at chosen points, the adapter state dumped before
// and after it, and the same key presses replayed on the simulated PC for
// every screenshot.
//
// The batch file of a run:
//     [IMGMOUNT A FLOPPY.IMG]       DOSBox: a floppy in drive A:, when the run has one
//     [what the PC needs for Ctrl-Break, when the scenario presses it]
//     STATEDMP START.BIN
//     [command before the program]
//     [A:\]PROGRAM [> OUTPUT]       the program under test, from the floppy if asked
//     (exit code to EXIT.TXT)
//     STATEDMP END.BIN              the adapter as the program left it
//     WAITKEY                       a following command; it also holds the last
//     (exit code to WAIT.TXT)       screen for a screenshot until a key comes
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/fidelity.h"
#include "tests/e2e/machine.h"
#include "platform/sim/runner.h"

struct ProgramUnderTest {
    std::string File;               // "GLYPHEDT.COM"
    void (*Entry)();                // the same program on the simulated PC
    std::string Output = "";        // standard output redirected to this file, or ""
    bool PressesCtrlBreak = false;  // the PC makes the key reach the program
    std::string Before = "";        // a command run right before the program, or ""
    bool FromFloppy = false;        // run from the floppy's drive (A:\PROGRAM), not put on the drive
    std::string Arguments = "";     // the command line after the program's name, or ""
};

struct Shot {
    std::string Name;
    std::vector<sim::Key> KeysBefore;  // every key pressed before it
    Picture Seen;                      // the PC's screenshot
    bool Moving = false;               // taken during an animation
    Snapshot Simulated;                // the simulated PC's state that matched it
    size_t Frame = 0;                  // of a moving one: the frame that matched, from 1
};

class Scenario {
public:
    Scenario(const std::string& name, ProgramUnderTest program);

    // A file on the drive before the run (and in the simulated PC's folder).
    void AddFile(const std::string& name, const std::vector<uint8_t>& bytes, bool readOnly = false);
    // A 360 KB FAT floppy on drive A: with these files, filled up with
    // FILLER.BIN so that only freeBytes (whole clusters of 1024 bytes) are
    // left; on the simulated PC a folder with the same files and as much room.
    void AddFloppy(const std::map<std::string, std::vector<uint8_t>>& files, uint64_t freeBytes);
    // A floppy image as it is on drive A:; on the simulated PC a folder with
    // its files (read out with mtools) and as much room as it has.
    void AddFloppyImage(const std::filesystem::path& image);
    void Start();

    void Send(const std::vector<struct Press>& presses);
    void Send(const struct Press& press) { Send(std::vector<struct Press>{press}); }
    // The screen once it has settled after the keys pressed since the last
    // screenshot; it must have changed since then.
    const Picture& Shoot(const std::string& name);
    // A screenshot of a screen that keeps moving (an animation), taken as
    // soon as it differs from the last one, after a pause if one is given;
    // on the simulated PC it must equal one of the frames.
    const Picture& ShootMoving(const std::string& name, std::chrono::milliseconds pause = {});
    // Waits until the program has ended and WAITKEY waits, takes the
    // screenshot of the last screen that the program left (held by WAITKEY),
    // presses the key that ends WAITKEY and waits for the batch to end.
    void Finish(const std::string& lastShotName, const std::vector<struct Press>& waitKeys = {Character('x')});

    int ExitCode() const { return pc_->ExitCode("EXIT.TXT"); }
    int FollowingExitCode() const { return pc_->ExitCode("WAIT.TXT"); }
    const Snapshot& Before() const { return *before_; }
    const Snapshot& After() const { return *after_; }
    std::vector<uint8_t> File(const std::string& name) const { return pc_->ReadDriveFile(name); }
    bool HasFile(const std::string& name) const { return pc_->DriveFileExists(name); }
    // The files on the floppy after the run, read out of its image.
    std::map<std::string, std::vector<uint8_t>> FloppyFiles() const;
    Machine& Pc() { return *pc_; }
    const std::vector<Shot>& Shots() const { return shots_; }
    // After ExpectSameOnSimulatedPc: the simulated PC's state at a screenshot.
    const Snapshot& SimulatedAt(const std::string& shotName) const;

    // Replays the keys of every screenshot on the simulated PC from the state
    // that the PC started with and expects the same picture, pixel for pixel
    // in DAC colours; at the end the same adapter state as the PC's and the
    // same files.
    void ExpectSameOnSimulatedPc();

private:
    struct SimRun {
        sim::RunOutcome Outcome;
        Snapshot State;
        std::filesystem::path Folder;
        std::filesystem::path Floppy;  // drive A:, when there is one
        std::string Output;
    };
    // With frames, every state in which the program polls an empty keyboard
    // is kept there, until a key ends the polling after maxFrames.
    SimRun RunOnSimulatedPc(const std::vector<sim::Key>& keys, const std::string& folderName,
                            std::vector<Snapshot>* frames = nullptr);

    std::string name_;
    ProgramUnderTest program_;
    std::unique_ptr<Machine> pc_;
    struct InitialFile {
        std::string Name;
        std::vector<uint8_t> Bytes;
        bool ReadOnly;
    };
    std::vector<InitialFile> files_;
    std::optional<std::map<std::string, std::vector<uint8_t>>> floppy_;  // FILLER.BIN included
    uint64_t floppyFree_ = 0;
    std::optional<std::filesystem::path> floppyImage_;  // the image given, not made
    std::vector<sim::Key> keys_;
    std::vector<Shot> shots_;
    std::optional<Snapshot> before_;
    std::optional<Snapshot> after_;
    bool finished_ = false;
};

// The 16 lines of the glyph of a character code in a snapshot's plane 2.
std::vector<uint8_t> GlyphOf(const Snapshot& state, int code);
