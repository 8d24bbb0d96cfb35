// QEMU as the PC of an end-to-end run: a PC that shares nothing with DOSBox
// (SeaBIOS, the SeaVGABIOS video BIOS, QEMU's VGA, and FreeDOS with its shell
// FreeCOM, booted from a copy of the FreeDOS floppy). The drive's files go
// onto the copy with mtools, into the folder \RUN, and come back from it once
// QEMU has stopped; the floppy's AUTOEXEC.BAT is the run's batch file, which
// POWEROFF ends. Keys and screenshots go through QEMU's control socket (QMP):
// send-key presses keys on the emulated keyboard, Ctrl+Pause included, which
// the BIOS turns into a real Ctrl-Break; screendump saves the screen, 720 x
// 400 in 9-dot cells.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/machine.h"
#include "tests/support/process.h"

// The FreeDOS boot floppy of the tree (third_party/freedos).
std::filesystem::path FreeDosFloppy();

class Qemu : public Machine {
public:
    explicit Qemu(const std::string& runName);
    ~Qemu() override;

    std::string Name() const override { return "QEMU"; }
    CellWidth Cells() const override { return CellWidth::NineDots; }
    // The keyboard BIOS raises the break itself.
    // Drive A holds DOS; the run's floppy goes in the second drive.
    char FloppyDrive() const override { return 'B'; }
    void InsertFloppy(const std::filesystem::path& image) override;
    std::filesystem::path FloppyImage() const override { return Folder() / "second.img"; }
    std::vector<std::string> BreakKeySetup() override { return {}; }
    // FreeCOM names the exit code %ERRORLEVEL%; its GOTO reads the batch
    // file from the top, so a count-down per command would make a long batch
    // slow.
    std::vector<std::string> RunAndRecordExitCode(const std::string& command,
                                                  const std::string& exitCodeFile) const override
    {
        return {command, "ECHO %ERRORLEVEL%>" + exitCodeFile};
    }
    bool DosActsOnBreak() const override { return true; }
    // QEMU's VGA repeats the eighth column of a character into the ninth for
    // the codes B0h-DFh; a VGA does so for C0h-DFh only (the line-drawing
    // characters), so the ninth column of codes B0h-BFh is wrong.
    std::vector<PixelMask> KnownWrongPixels(const Snapshot& state) const override;
    // QEMU's DAC keeps all eight bits written to it and gives them back.
    bool DacKeepsSixBits() const override { return false; }
    void Start(const std::vector<std::string>& batchLines) override;
    void Keys(const std::vector<std::string>& keys) override;
    Picture Shoot() override;
    void WaitForWaitKey() override;
    void WaitForEnd() override;

    std::optional<std::vector<uint8_t>> TextPage() override;
    // The characters of the text page now, row by row (80 a row).
    std::string ScreenText();
    // The cell of the hardware cursor, which QEMU draws blinking; none while
    // it is switched off.
    std::optional<PixelMask> CursorCell();

private:
    class Control;

    std::filesystem::path Floppy() const { return Folder() / "floppy.img"; }
    void Mtools(const std::vector<std::string>& command);
    void PrepareFloppy(const std::vector<std::string>& batchLines);
    void WaitForScreenText(const std::string& text, bool shown);
    // True when QEMU has closed its control socket and then ended: the
    // batch is over (a command that failed for that is no fault).
    bool Ending();
    bool Idle() override;
    // The BIOS data area from the keyboard buffer's head to the floppy motor
    // count-down.
    std::vector<uint8_t> BiosKeyboardAndFloppy();
    // Bytes of the PC's memory, through a dump file of this name.
    std::vector<uint8_t> Memory(uint32_t address, size_t size, const std::string& dumpName);
    uint16_t BiosTail();
    [[noreturn]] void FailWithScreen(const std::string& what);

    std::unique_ptr<ChildProcess> qemu_;
    std::unique_ptr<Control> control_;
    int shots_ = 0;
    bool secondFloppy_ = false;
    bool ended_ = false;
};
