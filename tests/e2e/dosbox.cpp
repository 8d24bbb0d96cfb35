#include "dosbox.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Long enough for the program under test to act on the keys that came before.
constexpr auto SettleGap = 150ms;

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

// DOSBox keeps the state of Shift from the Shift key's own presses, so a
// capital goes with an explicit Shift.
std::string XKeyName(char c)
{
    if (std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)))
        return std::string(1, c);
    if (std::isupper(static_cast<unsigned char>(c)))
        return "shift+" + std::string(1, char(std::tolower(static_cast<unsigned char>(c))));
    switch (c) {
    case '.': return "period";
    case ' ': return "space";
    case '_': return "shift+minus";
    case '-': return "minus";
    case ':': return "shift+semicolon";
    case '\\': return "backslash";
    }
    throw std::invalid_argument(std::string("no key name for character '") + c + "'");
}

fs::path DosProgramDirectory()
{
    return DOS_PROGRAM_DIR;
}

std::vector<std::string> RunAndRecordExitCode(const std::string& command, const std::string& exitCodeFile)
{
    // ERRORLEVEL n is true for every code of n or more, so the first n to
    // hold, counting down, is the code. The shell opens the redirection of a
    // line before it looks at an IF on it, so each ECHO stands on its own
    // line and only the jump reaches it. Labels are taken from the file's
    // name, kept to eight characters for the shell.
    std::string label = exitCodeFile.substr(0, std::min<size_t>(4, exitCodeFile.find('.')));
    std::vector<std::string> lines = {command};
    for (int n = 255; n >= 0; --n)
        lines.push_back("IF ERRORLEVEL " + std::to_string(n) + " GOTO " + label + std::to_string(n));
    for (int n = 0; n <= 255; ++n) {
        lines.push_back(":" + label + std::to_string(n));
        lines.push_back("ECHO " + std::to_string(n) + ">" + exitCodeFile);
        lines.push_back("GOTO " + label + "END");
    }
    lines.push_back(":" + label + "END");
    return lines;
}

DosBox::DosBox(const std::string& runName)
    : folder_(fs::temp_directory_path() / ("e2e-" + runName + "-" + std::to_string(getpid())))
{
    fs::remove_all(folder_);
    fs::create_directories(Drive());
    fs::create_directories(folder_ / "captures");
    if (AsRoot())
        for (const auto& f : {folder_, Drive(), folder_ / "captures"})
            fs::permissions(f, fs::perms::all);
}

DosBox::~DosBox()
{
    dosbox_.reset();
    xserver_.reset();
    if (!keep_ && !::testing::Test::HasFailure() && !std::getenv("E2E_KEEP")) {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
}

void DosBox::Fail(const std::string& what)
{
    keep_ = true;
    throw std::runtime_error(what + " (run folder kept: " + folder_.string() + ")");
}

void DosBox::Install(const std::string& program)
{
    fs::path from = DosProgramDirectory() / program;
    if (!fs::exists(from))
        Fail("the DOS program " + from.string() + " is missing; build it with make dos");
    fs::copy_file(from, Drive() / program, fs::copy_options::overwrite_existing);
    GiveToDos(Drive() / program);
}

void DosBox::WriteDriveFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    {
        std::ofstream out(Drive() / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    GiveToDos(Drive() / name);
}

void DosBox::GiveToDos(const fs::path& file)
{
    if (AsRoot() && chown(file.c_str(), DosUser, DosGroup) != 0)
        Fail("cannot give " + file.string() + " to the DOS user");
}

void DosBox::MakeReadOnly(const std::string& name)
{
    fs::permissions(Drive() / name, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

std::vector<uint8_t> DosBox::ReadDriveFile(const std::string& name) const
{
    std::ifstream in(Drive() / name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool DosBox::DriveFileExists(const std::string& name) const
{
    return fs::exists(Drive() / name);
}

std::vector<std::string> DosBox::Environment() const
{
    return {"DISPLAY=" + display_, "HOME=" + folder_.string(), "SDL_AUDIODRIVER=dummy", "XAUTHORITY=/dev/null"};
}

void DosBox::Start(const std::vector<std::string>& batchLines)
{
    {
        std::ofstream batch(Drive() / "RUN.BAT", std::ios::binary);
        batch << "@ECHO OFF\r\nCLS\r\n";
        for (const auto& line : batchLines)
            batch << line << "\r\n";
    }
    {
        std::ofstream conf(folder_ / "dosbox.conf");
        // svga_s3 draws 8-dot character cells: 640 x 400 pixels in text mode.
        // Fixed cycles let DOSBox sleep between its milliseconds instead of
        // taking a whole host core, so parallel runs stay on time.
        conf << "[sdl]\nfullscreen=false\noutput=surface\n"
                "[dosbox]\nmachine=svga_s3\nmemsize=16\ncaptures="
             << (folder_ / "captures").string()
             << "\n[render]\nframeskip=0\naspect=false\nscaler=none\n"
                "[cpu]\ncore=normal\ncputype=386\ncycles=fixed 20000\n"
                "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
                "[autoexec]\nmount c \""
             << Drive().string() << "\"\nc:\nCALL RUN.BAT\nexit\n";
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

    GiveToDos(Drive() / "RUN.BAT");
    std::vector<std::string> command = {"dosbox", "-conf", (folder_ / "dosbox.conf").string()};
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
    // Key presses that arrive while DOSBox is still setting up its window are
    // lost, so the screenshot key is pressed until a screenshot appears; then
    // the late ones are let in before any screenshot counts. A batch that
    // needs no key may be over by then.
    fs::path captures = folder_ / "captures";
    auto deadline = std::chrono::steady_clock::now() + WaitBound;
    while (FilesIn(captures).empty()) {
        if (std::chrono::steady_clock::now() >= deadline)
            Fail("DOSBox never answered the screenshot key");
        if (!dosbox_->Running())
            return;  // a short batch may be done already
        Keys({"ctrl+F5"});
        std::this_thread::sleep_for(300ms);
    }
    size_t count = 0;
    while (FilesIn(captures).size() != count) {
        count = FilesIn(captures).size();
        std::this_thread::sleep_for(500ms);
    }
}

void DosBox::Keys(const std::vector<std::string>& keys)
{
    std::vector<std::string> command = {"xdotool", "key", "--window", window_, "--delay", "40"};
    command.insert(command.end(), keys.begin(), keys.end());
    // The last key may end the program and DOSBox with it before xdotool
    // sends its release; that is no failure.
    if (RunCommand(command, Environment(), Log(), WaitBound) != 0 && !dosbox_->WaitForExit(2s))
        Fail("xdotool could not send the keys");
}

void DosBox::Type(const std::string& text, bool enter)
{
    std::vector<std::string> keys;
    for (char c : text)
        keys.push_back(XKeyName(c));
    if (enter)
        keys.push_back("Return");
    if (!keys.empty())
        Keys(keys);
}

Picture DosBox::Shoot()
{
    fs::path captures = folder_ / "captures";
    auto before = FilesIn(captures);
    std::vector<std::string> command = {"xdotool", "key", "--window", window_, "ctrl+F5"};
    if (RunCommand(command, Environment(), Log(), WaitBound) != 0)
        Fail("xdotool could not press the screenshot key");
    auto deadline = std::chrono::steady_clock::now() + WaitBound;
    while (std::chrono::steady_clock::now() < deadline) {
        for (const auto& name : FilesIn(captures))
            if (!before.count(name))
                if (auto picture = ReadPng((captures / name).string())) {
                    ++shots_;
                    return *picture;
                }
        if (!dosbox_->Running())
            Fail("DOSBox ended before the screenshot");
        std::this_thread::sleep_for(10ms);
    }
    Fail("DOSBox wrote no screenshot");
}

Picture DosBox::WaitSettled(const Picture* changedFrom)
{
    auto deadline = std::chrono::steady_clock::now() + WaitBound;
    Picture last = Shoot();
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(SettleGap);
        Picture next = Shoot();
        if (next.SamePixels(last) && !(changedFrom && next.SamePixels(*changedFrom)))
            return next;
        last = std::move(next);
    }
    Fail(changedFrom ? "the screen did not change and settle (last: " + last.Path + ")"
                     : "the screen did not settle (last: " + last.Path + ")");
}

Picture DosBox::WaitFor(const std::function<bool(const Picture&)>& condition, const std::string& what)
{
    auto deadline = std::chrono::steady_clock::now() + WaitBound;
    Picture last = Shoot();
    while (!condition(last)) {
        if (std::chrono::steady_clock::now() >= deadline)
            Fail("the screen never showed " + what + " (last: " + last.Path + ")");
        std::this_thread::sleep_for(50ms);
        last = Shoot();
    }
    return last;
}

void DosBox::WaitForEnd()
{
    if (!dosbox_ || !dosbox_->WaitForExit(WaitBound))
        Fail("the batch file did not end within " + std::to_string(WaitBound.count()) + " s");
}

int DosBox::ExitCode(const std::string& exitCodeFile) const
{
    auto bytes = ReadDriveFile(exitCodeFile);
    std::string text(bytes.begin(), bytes.end());
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        throw std::runtime_error("no exit code recorded in " + exitCodeFile + " (run folder: " +
                                 folder_.string() + ")");
    return std::stoi(text);
}
