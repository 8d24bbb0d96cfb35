// DOSBox as the PC of an end-to-end run: a fresh folder mounted as drive C:,
// a batch file that the DOSBox start runs and that ends DOSBox (held at its
// start by a gate until DOSBox listens to the harness's keys), key presses
// that reach the emulated keyboard, and DOSBox's own screenshots.
//
// Each run has its own X server (Xvfb) whose display number the server picks
// itself (-displayfd): it takes the first number that no other server on the
// machine holds, so tests running in parallel, and anybody else's X servers,
// never collide, and there is no list of numbers to keep in step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/machine.h"
#include "tests/support/process.h"

class DosBox : public Machine {
public:
    explicit DosBox(const std::string& runName);
    ~DosBox() override;

    std::string Name() const override { return "DOSBox"; }
    // The PC that DOSBox emulates (its machine setting), before the start:
    // svga_s3, a VGA, unless a test asks for hercules, cga, tandy, pcjr, ega...
    void SetMachineType(const std::string& type) { machineType_ = type; }
    // svga_s3 draws 8-dot cells: 640 x 400 pixels in text mode.
    CellWidth Cells() const override { return CellWidth::EightDots; }
    // IMGMOUNT mounts the floppy, which the drive folder holds, as A:.
    char FloppyDrive() const override { return 'A'; }
    void InsertFloppy(const std::filesystem::path& image) override;
    std::filesystem::path FloppyImage() const override { return Drive() / "FLOPPY.IMG"; }
    std::vector<std::string> BreakKeySetup() override;
    // A break raised by BREAKKEY reaches only the BIOS vector.
    bool DosActsOnBreak() const override { return false; }
    void Start(const std::vector<std::string>& batchLines) override;
    void Keys(const std::vector<std::string>& keys) override;
    Picture Shoot() override;
    void WaitForWaitKey() override;
    void WaitForEnd() override;

private:
    std::vector<std::string> Environment() const;
    void WaitUntilListening();
    void Staged(const std::filesystem::path& file) override;

    std::unique_ptr<ChildProcess> xserver_;
    std::unique_ptr<ChildProcess> dosbox_;
    std::string display_;
    std::string window_;
    std::string machineType_ = "svga_s3";
    bool floppy_ = false;
};
