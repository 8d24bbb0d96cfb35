#include "tests/e2e/dosbox.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// DOSBox keeps to the host's file permissions, which do not hold for root:
// as root it would write a read-only file. So a root test runs DOSBox as
// the unprivileged user nobody, and the files it is given become that
// user's, to read and write as any DOS program would.
constexpr uid_t DosUser = 65534;
constexpr gid_t DosGroup = 65534;

bool AsRoot()
{
    return geteuid() == 0;
}

std::set<std::string> FilesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

DosBox::DosBox(const std::string& runName) : Machine("dosbox", runName)
{
    fs::create_directories(Folder() / "captures");
    fs::create_directories(Folder() / "started");
    if (AsRoot())
        for (const auto& f : {Folder(), Drive(), Folder() / "captures", Folder() / "started"})
            fs::permissions(f, fs::perms::all);
}

DosBox::~DosBox()
{
    dosbox_.reset();
    xserver_.reset();
}

void DosBox::Staged(const fs::path& file)
{
    if (AsRoot() && chown(file.c_str(), DosUser, DosGroup) != 0)
        Fail("cannot give " + file.string() + " to the DOS user");
}

void DosBox::InsertFloppy(const fs::path& image)
{
    fs::copy_file(image, FloppyImage(), fs::copy_options::overwrite_existing);
    Staged(FloppyImage());
    floppy_ = true;
}

// DOSBox does not turn a Ctrl+Pause from the host into the BIOS break
// interrupt 1Bh, as a keyboard BIOS does for Ctrl-Break; BREAKKEY, resident,
// does it for F12, which Keys sends instead.
std::vector<std::string> DosBox::BreakKeySetup()
{
    Install("BREAKKEY.COM");
    return {"BREAKKEY"};
}

std::vector<std::string> DosBox::Environment() const
{
    return {"DISPLAY=" + display_, "HOME=" + Folder().string(), "SDL_AUDIODRIVER=dummy", "XAUTHORITY=/dev/null"};
}

void DosBox::Start(const std::vector<std::string>& batchLines)
{
    {
        // The gate: WAITKEY, from the start drive, holds the batch until the
        // harness knows that DOSBox listens to its keys (see
        // WaitUntilListening); GO.TXT says that it has let the batch go on.
        std::ofstream batch(Drive() / "RUN.BAT", std::ios::binary);
        batch << "@ECHO OFF\r\nY:\\WAITKEY\r\nECHO GO>Y:\\GO.TXT\r\nCLS\r\n";
        if (floppy_)
            batch << "IMGMOUNT A FLOPPY.IMG -t floppy > NUL\r\n";
        for (const auto& line : batchLines)
            batch << line << "\r\n";
    }
    {
        std::ofstream conf(Folder() / "dosbox.conf");
        // svga_s3 draws 8-dot character cells: 640 x 400 pixels in text mode.
        // Fixed cycles let DOSBox sleep between its milliseconds instead of
        // taking a whole host core, so parallel runs stay on time.
        conf << "[sdl]\nfullscreen=false\noutput=surface\n"
                "[dosbox]\nmachine="
             << machineType_ << "\nmemsize=16\ncaptures="
             << (Folder() / "captures").string()
             << "\n[render]\nframeskip=0\naspect=false\nscaler=none\n"
                "[cpu]\ncore=normal\ncputype=386\ncycles=fixed 20000\n"
                "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
                "[autoexec]\nmount c \""
             << Drive().string() << "\"\nmount y \"" << (Folder() / "started").string()
             << "\"\nECHO UP>Y:\\UP.TXT\nc:\nCALL RUN.BAT\nexit\n";
    }

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        Fail("no pipe for Xvfb");
    xserver_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp",
                                 "-noreset"},
        std::vector<std::string>{}, Log(), pipeFds[1]);
    close(pipeFds[1]);
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + WaitBound;
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buffer[32];
            ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            number.append(buffer, size_t(n));
        }
    }
    close(pipeFds[0]);
    if (number.find('\n') == std::string::npos)
        Fail("Xvfb did not report its display number");
    display_ = ":" + number.substr(0, number.find('\n'));

    Staged(Drive() / "RUN.BAT");
    fs::path gate = DosProgramDirectory() / "WAITKEY.COM";
    if (!fs::exists(gate))
        Fail("the DOS program " + gate.string() + " is missing; build it with make dos");
    fs::copy_file(gate, Folder() / "started" / "WAITKEY.COM", fs::copy_options::overwrite_existing);
    Staged(Folder() / "started" / "WAITKEY.COM");
    std::vector<std::string> command = {"dosbox", "-conf", (Folder() / "dosbox.conf").string()};
    if (AsRoot())
        command.insert(command.begin(), {"setpriv", "--reuid=" + std::to_string(DosUser),
                                         "--regid=" + std::to_string(DosGroup), "--clear-groups"});
    dosbox_ = std::make_unique<ChildProcess>(command, Environment(), Log());
    std::string found = RunCommandOutput({"xdotool", "search", "--sync", "--class", "dosbox"}, Environment(),
                                         Log(), WaitBound);
    window_ = found.substr(0, found.find('\n'));
    if (window_.empty())
        Fail("no DOSBox window on display " + display_);
    WaitUntilListening();
}

void DosBox::WaitUntilListening()
{
    // A screenshot asked for before the emulated VGA has drawn its first frame
    // has no size, and DOSBox 0.74 dies on it (libpng refuses the picture); on
    // a busy machine that first frame comes late. The start batch writes
    // UP.TXT into its own drive (Y:) when DOS is up, long after that frame.
    auto deadline = std::chrono::steady_clock::now() + WaitBound;
    // The batch marks each of its steps with a file in its drive.
    auto waitForMark = [&](const char* name, const char* late, const char* ended) {
        fs::path mark = Folder() / "started" / name;
        while (!fs::exists(mark)) {
            if (std::chrono::steady_clock::now() >= deadline)
                Fail(late);
            if (!dosbox_->Running() && !fs::exists(mark))
                Fail(ended);
            std::this_thread::sleep_for(20ms);
        }
    };
    waitForMark("UP.TXT", "DOSBox's start batch never ran", "DOSBox ended before its start batch ran");
    // Key presses that arrive while DOSBox is still setting up its window are
    // lost or, on a busy host, reach the emulated keyboard instead of the
    // screenshot hot key: so the screenshot key is pressed, while the gate
    // holds the batch, until a screenshot appears. A Ctrl+F5 that reaches the
    // gate has no character, and the gate passes over it. Then the gate's
    // key, behind every Ctrl+F5 in DOSBox's queue, lets the batch go on.
    fs::path captures = Folder() / "captures";
    while (FilesIn(captures).empty()) {
        if (std::chrono::steady_clock::now() >= deadline)
            Fail("DOSBox never answered the screenshot key");
        if (!dosbox_->Running())
            Fail("DOSBox ended at its gate");
        Keys({"ctrl+F5"});
        std::this_thread::sleep_for(300ms);
    }
    Keys({"space"});
    waitForMark("GO.TXT", "DOSBox's gate never let the batch go on", "DOSBox ended at its gate");
    // The screenshots asked for late are let in before any screenshot counts.
    size_t count = 0;
    while (FilesIn(captures).size() != count) {
        count = FilesIn(captures).size();
        std::this_thread::sleep_for(500ms);
    }
}

void DosBox::Keys(const std::vector<std::string>& keys)
{
    std::vector<std::string> command = {"xdotool", "key", "--window", window_, "--delay", "40"};
    for (const auto& key : keys)
        command.push_back(key == "ctrl+Pause" ? "F12" : key);
    // The last key may end the program and DOSBox with it before xdotool
    // sends its release; that is no failure.
    if (RunCommand(command, Environment(), Log(), WaitBound) != 0 && !dosbox_->WaitForExit(2s))
        Fail("xdotool could not send the keys");
}

Picture DosBox::Shoot()
{
    fs::path captures = Folder() / "captures";
    auto before = FilesIn(captures);
    std::vector<std::string> command = {"xdotool", "key", "--window", window_, "ctrl+F5"};
    if (RunCommand(command, Environment(), Log(), WaitBound) != 0)
        Fail("xdotool could not press the screenshot key");
    auto deadline = std::chrono::steady_clock::now() + WaitBound;
    while (std::chrono::steady_clock::now() < deadline) {
        for (const auto& name : FilesIn(captures))
            if (!before.count(name))
                if (auto picture = ReadPng((captures / name).string()))
                    return *picture;
        if (!dosbox_->Running())
            Fail("DOSBox ended before the screenshot");
        std::this_thread::sleep_for(10ms);
    }
    Fail("DOSBox wrote no screenshot");
}

void DosBox::WaitForWaitKey()
{
    // DOSBox names a screenshot after the program that runs.
    WaitFor([](const Picture& p) { return fs::path(p.Path).filename().string().rfind("waitkey_", 0) == 0; },
            "WAITKEY running");
}

void DosBox::WaitForEnd()
{
    if (!dosbox_ || !dosbox_->WaitForExit(WaitBound))
        Fail("the batch file did not end within " + std::to_string(WaitBound.count()) + " s");
}
