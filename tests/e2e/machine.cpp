/*
 * Runs the harness side of one PC run: it keeps the folder that the run lives in, moves files on
 * and off its drive, writes the batch lines that capture exit codes, and turns text into key
 * presses. The subclass supplies the PC through Start, Keys, Shoot and Idle, and the waits here
 * poll those calls until WaitBound has passed. Programs and files go onto the drive before Start,
 * and exit codes are read back once the batch has written them. A failed wait goes through Fail,
 * which marks the folder to be kept before it throws.
 */
#include "tests/e2e/machine.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <thread>

#include "tests/e2e/dosbox.h"
#include "tests/e2e/qemu.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Long enough for the program under test to act on the keys that came before.
constexpr auto SettleGap = 150ms;

}  // namespace

// A PC keeps the state of Shift from the Shift key's own presses, so a
// capital goes with an explicit Shift.
std::string XKeyName(char c)
{
    // The casts matter because the ctype functions are undefined for a negative char other than
    // EOF.
    if (std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)))
        return std::string(1, c);
    if (std::isupper(static_cast<unsigned char>(c)))
        return "shift+" + std::string(1, char(std::tolower(static_cast<unsigned char>(c))));
    // The shifted names follow the US layout, where for example the colon shares a key with the
    // semicolon.
    switch (c) {
    case '.': return "period";
    case ' ': return "space";
    case '_': return "shift+minus";
    case '-': return "minus";
    case ':': return "shift+semicolon";
    case '\\': return "backslash";
    case '*': return "shift+8";
    case '?': return "shift+slash";
    }
    throw std::invalid_argument(std::string("no key name for character '") + c + "'");
}

fs::path DosProgramDirectory()
{
    return DOS_PROGRAM_DIR;
}

std::vector<std::string> Machine::RunAndRecordExitCode(const std::string& command, const std::string& exitCodeFile) const
{
    // ERRORLEVEL n is true for every code of n or more, so the first n to
    // hold, counting down, is the code. The shell opens the redirection of a
    // line before it looks at an IF on it, so each ECHO stands on its own
    // line and only the jump reaches it. Labels are taken from the file's
    // name, kept to eight characters for the shell.
    std::string label = exitCodeFile.substr(0, std::min<size_t>(4, exitCodeFile.find('.')));
    // EXG.TXT gives the label EXG, so exit code 1 passes 255 down to 2, jumps to EXG1, writes 1
    // and goes on to EXGEND. Four characters and three digits make seven, within the shell's
    // eight. ERRORLEVEL 0 holds for any code, so a jump is certain.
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

Machine::Machine(const std::string& pcName, const std::string& runName)
    : folder_(fs::temp_directory_path() / ("e2e-" + pcName + "-" + runName + "-" + std::to_string(getpid())))
{
    // A folder left by an earlier process with the same number would otherwise lend its files to
    // this run.
    fs::remove_all(folder_);
    fs::create_directories(Drive());
}

Machine::~Machine()
{
    if (!keep_ && !::testing::Test::HasFailure() && !std::getenv("E2E_KEEP")) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
}

void Machine::Fail(const std::string& what)
{
    // Set before the throw: unwinding can destroy the machine before GoogleTest has recorded the
    // exception as a failure, so HasFailure alone would not save the folder.
    keep_ = true;
    std::ofstream(Log(), std::ios::app) << "harness: " << what << "\n";
    throw std::runtime_error(Name() + ": " + what + " (run folder kept: " + folder_.string() + ")");
}

void Machine::Install(const std::string& program)
{
    fs::path from = DosProgramDirectory() / program;
    if (!fs::exists(from))
        Fail("the DOS program " + from.string() + " is missing; build it with make dos");
    fs::copy_file(from, Drive() / program, fs::copy_options::overwrite_existing);
    Staged(Drive() / program);
}

void Machine::WriteDriveFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    {
        // The inner block closes the stream, so the bytes are written out before Staged is told of
        // the file.
        std::ofstream out(Drive() / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    Staged(Drive() / name);
}

void Machine::MakeReadOnly(const std::string& name)
{
    fs::permissions(Drive() / name, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

std::vector<uint8_t> Machine::ReadDriveFile(const std::string& name) const
{
    // A file that cannot be opened reads as empty, which ExitCode relies on to report a missing
    // code.
    std::ifstream in(Drive() / name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Machine::DriveFileExists(const std::string& name) const
{
    return fs::exists(Drive() / name);
}

void Machine::Type(const std::string& text, bool enter)
{
    std::vector<std::string> keys;
    // All names are looked up before any key is sent, so an unsupported character throws with
    // nothing typed.
    for (char c : text)
        keys.push_back(XKeyName(c));
    if (enter)
        keys.push_back("Return");
    if (!keys.empty())
        Keys(keys);
}

Picture Machine::Black() const
{
    // Eighty columns of nine or eight dots, with three bytes for each pixel.
    int width = Cells() == CellWidth::NineDots ? 720 : 640;
    return Picture{width, 400, std::vector<uint8_t>(size_t(width) * 400 * 3, 0), "", {}};
}

Picture Machine::WaitSettled(const Picture* changedFrom)
{
    auto deadline = std::chrono::steady_clock::now() + WaitBound;
    Picture last = Shoot();
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(SettleGap);
        Picture next = Shoot();
        // Idle is asked only once two shots match. A screen that settles back to changedFrom keeps
        // the loop going until the deadline.
        if (next.SameScreen(last) && Idle() && !(changedFrom && next.SameScreen(*changedFrom)))
            return next;
        last = std::move(next);
    }
    Fail(changedFrom ? "the screen did not change and settle (last: " + last.Path + ")"
                     : "the screen did not settle (last: " + last.Path + ")");
}

Picture Machine::WaitFor(const std::function<bool(const Picture&)>& condition, const std::string& what)
{
    auto deadline = std::chrono::steady_clock::now() + WaitBound;
    Picture last = Shoot();
    // The condition is tested before the deadline, so a last shot that satisfies it still counts.
    while (!condition(last)) {
        if (std::chrono::steady_clock::now() >= deadline)
            Fail("the screen never showed " + what + " (last: " + last.Path + ")");
        std::this_thread::sleep_for(50ms);
        last = Shoot();
    }
    return last;
}

int Machine::ExitCode(const std::string& exitCodeFile) const
{
    auto bytes = ReadDriveFile(exitCodeFile);
    std::string text(bytes.begin(), bytes.end());
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        throw std::runtime_error(Name() + ": no exit code recorded in " + exitCodeFile + " (run folder: " +
                                 folder_.string() + ")");
    // stoi stops at the line end that ECHO wrote after the digits.
    return std::stoi(text);
}

std::unique_ptr<Machine> MakeMachine(const std::string& runName)
{
    const char* named = std::getenv("E2E_PC");
    std::string pc = named ? named : "dosbox";
    if (pc == "dosbox")
        return std::make_unique<DosBox>(runName);
    if (pc == "qemu")
        return std::make_unique<Qemu>(runName);
    throw std::invalid_argument("E2E_PC names no PC the tests know: " + pc + " (dosbox or qemu)");
}
