#include "tests/e2e/qemu.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <thread>

#include "fontformats/code_page_437.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The batch shows this and waits for a key once DOS has booted: until then
// the screen is the BIOS's and DOS's, and a key could be lost.
const std::string Gate = "The run waits for the harness.";

// What FreeCOM asks when DOS has ended a program on a break.
const std::string TerminatePrompt = "Terminate batch file";

// A key is held this long, and the next follows after the gap once the BIOS
// has it; the program under test reads them as they come, as from a person
// typing fast.
constexpr int HoldMilliseconds = 30;
constexpr auto KeyGap = 40ms;

// The colour text page.
constexpr uint32_t TextPageAddress = 0xB8000;
constexpr size_t TextPageBytes = 80 * 25 * 2;

// The BIOS data area: the cursor position of page 0 (column, row) at
// 0040:0050h, its shape (end line, start line) at 0040:0060h.
constexpr uint32_t BiosCursorPosition = 0x450;
constexpr size_t CursorShapeStart = 0x61 - 0x50;

// The BIOS data area: the keyboard buffer's head and tail (words, equal when
// it is empty) at 0040:001Ah and 001Ch, and the floppy motor count-down at
// 0040:0040h: set to 37 ticks (2 s) at every access, the motor goes off at
// 0. Three ticks below 37, the floppy has been quiet for 165 ms.
constexpr uint32_t BiosKeyboardHead = 0x41A;
constexpr size_t KeyboardTail = 0x1C - 0x1A;
constexpr size_t MotorCountDown = 0x40 - 0x1A;
constexpr uint8_t QuietCountDown = 34;
// How long a key may take from the control socket to the BIOS's buffer.
constexpr auto KeyArrivalBound = 2s;

// WAITKEY's mark while it waits for a key, in the BIOS's intra-application
// area (0040:00F0h).
constexpr uint32_t WaitKeyMarkAddress = 0x4F0;
constexpr uint8_t WaitKeyWaiting = 'W';

// QEMU's debug-exit device stops QEMU with status 2 n + 1 when n is written
// to its port; POWEROFF writes 0.
constexpr int PoweredOff = 1;

// The QMP name (a QEMU key code) of an X key name.
std::string QemuKey(const std::string& xName)
{
    static const std::map<std::string, std::string> names = {
        {"space", "spc"},
        {"Return", "ret"},
        {"BackSpace", "backspace"},
        {"Escape", "esc"},
        {"Tab", "tab"},
        {"Home", "home"},
        {"End", "end"},
        {"Up", "up"},
        {"Down", "down"},
        {"Left", "left"},
        {"Right", "right"},
        {"Pause", "pause"},
        {"period", "dot"},
        {"minus", "minus"},
        {"semicolon", "semicolon"},
        {"backslash", "backslash"},
        {"slash", "slash"},
        {"shift", "shift"},
        {"ctrl", "ctrl"},
        {"alt", "alt"},
    };
    if (auto found = names.find(xName); found != names.end())
        return found->second;
    if (xName.size() == 1 && (std::islower(static_cast<unsigned char>(xName[0])) ||
                              std::isdigit(static_cast<unsigned char>(xName[0]))))
        return xName;
    if (xName.size() >= 2 && xName[0] == 'F' && std::isdigit(static_cast<unsigned char>(xName[1])))
        return "f" + xName.substr(1);
    throw std::invalid_argument("no QEMU key code for the X key name " + xName);
}

std::string Utf8(char32_t c)
{
    if (c < 0x80)
        return std::string(1, char(c));
    if (c < 0x800)
        return {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
    return {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
}

std::string JsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// A binary PPM (P6) of 8-bit channels, as screendump writes it.
std::optional<Picture> ReadPpm(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    if (!in || magic != "P6" || maximum != 255 || width <= 0 || height <= 0)
        return std::nullopt;
    in.get();  // the one blank after the header
    Picture picture{width, height, std::vector<uint8_t>(size_t(width) * height * 3), path.string(), {}};
    in.read(reinterpret_cast<char*>(picture.Rgb.data()), std::streamsize(picture.Rgb.size()));
    if (!in)
        return std::nullopt;
    return picture;
}

}  // namespace

fs::path FreeDosFloppy()
{
    return FREEDOS_FLOPPY;
}

// The QMP connection: one JSON object a line each way; a command's answer is
// the next line that holds "return" or "error", past the events between.
class Qemu::Control {
public:
    explicit Control(const fs::path& socketPath, ChildProcess& qemu)
    {
        auto deadline = std::chrono::steady_clock::now() + WaitBound;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socketPath.string().copy(address.sun_path, sizeof address.sun_path - 1);
        for (;;) {
            fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                break;
            close(fd_);
            fd_ = -1;
            if (!qemu.Running() || std::chrono::steady_clock::now() >= deadline)
                throw std::runtime_error("no QMP socket at " + socketPath.string());
            std::this_thread::sleep_for(20ms);
        }
        ReadLine();  // the greeting
        Command("qmp_capabilities");
    }
    ~Control()
    {
        if (fd_ >= 0)
            close(fd_);
    }

    // True once QEMU has closed the connection: it is ending.
    bool Closed() const { return closed_; }

    // Sends a command and returns its answer; throws on an error answer or a
    // closed connection.
    std::string Command(const std::string& name, const std::string& arguments = "")
    {
        std::string line = "{\"execute\": " + JsonString(name) +
                           (arguments.empty() ? "" : ", \"arguments\": {" + arguments + "}") + "}\n";
        // QEMU closes the socket as it powers off, at any moment between two
        // commands: a write to it then fails (MSG_NOSIGNAL: with EPIPE, not
        // with a SIGPIPE that would end the test).
        for (size_t sent = 0; sent < line.size();) {
            ssize_t n = send(fd_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                closed_ = true;
                throw std::runtime_error("QMP: cannot send " + name + ": " + std::strerror(errno));
            }
            sent += size_t(n);
        }
        for (;;) {
            std::string answer = ReadLine();
            if (answer.find("\"return\"") != std::string::npos)
                return answer;
            if (answer.find("\"error\"") != std::string::npos)
                throw std::runtime_error("QMP: " + name + " failed: " + answer);
        }
    }

private:
    std::string ReadLine()
    {
        for (;;) {
            if (size_t end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            char chunk[4096];
            ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                closed_ = true;
                throw std::runtime_error("QMP: the connection closed");
            }
            buffer_.append(chunk, size_t(n));
        }
    }

    int fd_ = -1;
    bool closed_ = false;
    std::string buffer_;
};

Qemu::Qemu(const std::string& runName) : Machine("qemu", runName)
{
    fs::create_directories(Folder() / "shots");
}

Qemu::~Qemu()
{
    control_.reset();
    qemu_.reset();
}

void Qemu::Mtools(const std::vector<std::string>& command)
{
    // MTOOLS_SKIP_CHECK: a floppy image has no partition table to look at.
    if (RunCommand(command, {"MTOOLS_SKIP_CHECK=1"}, Log(), WaitBound) != 0)
        Fail("mtools failed: " + command[0] + " " + command.back() + " (see " + Log() + ")");
}

void Qemu::PrepareFloppy(const std::vector<std::string>& batchLines)
{
    if (!fs::exists(FreeDosFloppy()))
        Fail("the FreeDOS floppy " + FreeDosFloppy().string() + " is missing");
    fs::copy_file(FreeDosFloppy(), Floppy(), fs::copy_options::overwrite_existing);
    fs::permissions(Floppy(), fs::perms::owner_read | fs::perms::owner_write);
    std::string image = Floppy().string();

    Mtools({"mmd", "-i", image, "::RUN"});
    for (const auto& entry : fs::directory_iterator(Drive())) {
        std::string name = entry.path().filename().string();
        Mtools({"mcopy", "-i", image, "-s", "-o", entry.path().string(), "::RUN/" + name});
        if ((fs::status(entry.path()).permissions() & fs::perms::owner_write) == fs::perms::none)
            Mtools({"mattrib", "-i", image, "+r", "::RUN/" + name});
    }

    fs::path autoexec = Folder() / "AUTOEXEC.BAT";
    {
        std::ofstream batch(autoexec, std::ios::binary);
        batch << "@ECHO OFF\r\nCD \\RUN\r\nECHO " << Gate << "\r\n\\WAITKEY\r\nCLS\r\n";
        for (const auto& line : batchLines)
            batch << line << "\r\n";
        batch << "\\POWEROFF\r\n";
    }
    Mtools({"mcopy", "-i", image, "-o", autoexec.string(), "::AUTOEXEC.BAT"});
    for (const char* program : {"WAITKEY.COM", "POWEROFF.COM"}) {
        fs::path from = DosProgramDirectory() / program;
        if (!fs::exists(from))
            Fail("the DOS program " + from.string() + " is missing; build it with make dos");
        Mtools({"mcopy", "-i", image, "-o", from.string(), std::string("::") + program});
    }
}

void Qemu::InsertFloppy(const fs::path& image)
{
    fs::copy_file(image, FloppyImage(), fs::copy_options::overwrite_existing);
    secondFloppy_ = true;
}

void Qemu::Start(const std::vector<std::string>& batchLines)
{
    PrepareFloppy(batchLines);
    fs::path socketPath = Folder() / "qmp.sock";
    std::vector<std::string> secondDrive;
    if (secondFloppy_)
        secondDrive = {"-drive", "file=" + FloppyImage().string() + ",if=floppy,index=1,format=raw,cache=unsafe"};
    // The image is read only after QEMU has ended, so its writes need not
    // wait for the host's disk (cache=unsafe); TCG emulates the same
    // processor on every host.
    std::vector<std::string> command = {
        "qemu-system-i386", "-accel", "tcg", "-m", "16", "-vga", "std", "-display", "none",
        "-drive", "file=" + Floppy().string() + ",if=floppy,format=raw,cache=unsafe",
        "-boot", "a", "-qmp", "unix:" + socketPath.string() + ",server=on,wait=off",
        "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04", "-net", "none",
        "-serial", "none", "-parallel", "none", "-monitor", "none", "-no-reboot"};
    command.insert(command.end(), secondDrive.begin(), secondDrive.end());
    qemu_ = std::make_unique<ChildProcess>(command, std::vector<std::string>{}, Log());
    try {
        control_ = std::make_unique<Control>(socketPath, *qemu_);
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    WaitForScreenText(Gate, true);
    Keys({"space"});
    WaitForScreenText(Gate, false);
}

std::vector<uint8_t> Qemu::Memory(uint32_t address, size_t size, const std::string& dumpName)
{
    fs::path dump = Folder() / dumpName;
    control_->Command("pmemsave", "\"val\": " + std::to_string(address) + ", \"size\": " + std::to_string(size) +
                                      ", \"filename\": " + JsonString(dump.string()));
    std::ifstream in(dump, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != size)
        throw std::runtime_error("QEMU gave " + std::to_string(bytes.size()) + " bytes of memory, not " +
                                 std::to_string(size));
    return bytes;
}

std::optional<std::vector<uint8_t>> Qemu::TextPage()
{
    return Memory(TextPageAddress, TextPageBytes, "text.bin");
}

std::string Qemu::ScreenText()
{
    std::vector<uint8_t> cells = *TextPage();
    std::string text;
    for (size_t i = 0; i < cells.size(); i += 2)
        text += char(cells[i]);
    return text;
}

void Qemu::FailWithScreen(const std::string& what)
{
    std::string screen;
    try {
        std::string text = ScreenText();
        for (size_t row = 0; row * 80 < text.size(); ++row) {
            std::string line = text.substr(row * 80, 80);
            line.erase(line.find_last_not_of(' ') + 1);
            screen += "\n  | ";
            for (char c : line)
                screen += Utf8(UnicodeFromCodePage437(uint8_t(c)));
        }
    } catch (const std::exception&) {
        screen = "\n  (the screen could not be read)";
    }
    Fail(what + "; the screen:" + screen);
}

bool Qemu::Ending()
{
    return control_->Closed() && qemu_->WaitForExit(WaitBound);
}

void Qemu::WaitForScreenText(const std::string& text, bool shown)
{
    auto deadline = std::chrono::steady_clock::now() + WaitBound;
    for (;;) {
        std::string screen;
        try {
            screen = ScreenText();
        } catch (const std::exception& error) {
            // A short batch may be over, and QEMU with it, before the
            // screen is read again: the text is gone with it.
            if (!shown && Ending())
                return;
            Fail(error.what());
        }
        if ((screen.find(text) != std::string::npos) == shown)
            return;
        if (std::chrono::steady_clock::now() >= deadline)
            FailWithScreen((shown ? "the screen never showed \"" : "the screen kept showing \"") + text + "\"");
        std::this_thread::sleep_for(50ms);
    }
}

void Qemu::Keys(const std::vector<std::string>& keys)
{
    for (const auto& key : keys) {
        std::string codes;
        size_t start = 0;
        for (;;) {
            size_t plus = key.find('+', start);
            std::string part = key.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
            codes += std::string(codes.empty() ? "" : ", ") + "{\"type\": \"qcode\", \"data\": " +
                     JsonString(QemuKey(part)) + "}";
            if (plus == std::string::npos)
                break;
            start = plus + 1;
        }
        try {
            // QEMU delivers the key when its timers get round to it, later
            // when the host is busy: the next key waits until the BIOS has
            // this one in its buffer (a full buffer drops it, as on any PC).
            uint16_t tail = BiosTail();
            control_->Command("send-key", "\"keys\": [" + codes + "], \"hold-time\": " +
                                              std::to_string(HoldMilliseconds));
            auto deadline = std::chrono::steady_clock::now() + KeyArrivalBound;
            while (BiosTail() == tail && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(5ms);
        } catch (const std::exception& error) {
            // The last key may end the batch and QEMU with it.
            if (!Ending())
                Fail(error.what());
            return;
        }
        std::this_thread::sleep_for(KeyGap);
    }
}

std::optional<PixelMask> Qemu::CursorCell()
{
    std::vector<uint8_t> bytes = Memory(BiosCursorPosition, CursorShapeStart + 1, "cursor.bin");
    if (bytes[CursorShapeStart] & 0x20)  // bit 5 of the start line: no cursor
        return std::nullopt;
    return PixelMask{bytes[0] * 9, bytes[1] * 16, 9, 16};
}

std::vector<uint8_t> Qemu::BiosKeyboardAndFloppy()
{
    return Memory(BiosKeyboardHead, MotorCountDown + 1, "bios.bin");
}

uint16_t Qemu::BiosTail()
{
    std::vector<uint8_t> bios = BiosKeyboardAndFloppy();
    return uint16_t(bios[KeyboardTail] | bios[KeyboardTail + 1] << 8);
}

bool Qemu::Idle()
{
    std::vector<uint8_t> bios = BiosKeyboardAndFloppy();
    bool keysRead = bios[0] == bios[KeyboardTail] && bios[1] == bios[KeyboardTail + 1];
    return keysRead && bios[MotorCountDown] <= QuietCountDown;
}

std::vector<PixelMask> Qemu::KnownWrongPixels(const Snapshot& state) const
{
    std::vector<PixelMask> wrong;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            uint8_t code = state.Character(column, row);
            if (code >= 0xB0 && code <= 0xBF)
                wrong.push_back(PixelMask{(column - 1) * 9 + 8, (row - 1) * 16, 1, 16});
        }
    return wrong;
}

Picture Qemu::Shoot()
{
    fs::path file = Folder() / "shots" / (std::to_string(++shots_) + ".ppm");
    std::vector<PixelMask> cursor;
    try {
        // The cursor as the BIOS placed it, before and after: the program
        // may move it meanwhile.
        if (auto cell = CursorCell())
            cursor.push_back(*cell);
        control_->Command("screendump", "\"filename\": " + JsonString(file.string()));
        if (auto cell = CursorCell())
            cursor.push_back(*cell);
    } catch (const std::exception& error) {
        Fail(std::string("no screenshot: ") + error.what());
    }
    auto picture = ReadPpm(file);
    if (!picture)
        Fail("the screenshot " + file.string() + " is not a whole PPM");
    picture->Blinking = cursor;
    return *picture;
}

void Qemu::WaitForWaitKey()
{
    auto deadline = std::chrono::steady_clock::now() + WaitBound;
    while (Memory(WaitKeyMarkAddress, 1, "mark.bin")[0] != WaitKeyWaiting) {
        if (std::chrono::steady_clock::now() >= deadline)
            FailWithScreen("WAITKEY never came to wait for its key");
        std::this_thread::sleep_for(20ms);
    }
}

void Qemu::WaitForEnd()
{
    if (!ended_) {
        auto deadline = std::chrono::steady_clock::now() + WaitBound;
        size_t answered = 0;
        while (!qemu_->WaitForExit(100ms)) {
            std::string text;
            try {
                text = ScreenText();
            } catch (const std::exception& error) {
                if (Ending())
                    break;
                Fail(error.what());
            }
            // FreeCOM asks this when DOS ended a program on a break: the
            // program did not take the break as its own.
            size_t prompts = 0;
            for (size_t at = text.find(TerminatePrompt); at != std::string::npos;
                 at = text.find(TerminatePrompt, at + 1))
                ++prompts;
            if (prompts > answered) {
                if (!TerminatePromptExpected() || answered > 0)
                    FailWithScreen("DOS acted on a break and asks \"" + TerminatePrompt + "?\"");
                Keys({"n"});
                ++answered;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                FailWithScreen("the batch file did not end within " + std::to_string(WaitBound.count()) + " s");
        }
        ended_ = true;
        if (qemu_->ExitStatus() != PoweredOff)
            Fail("QEMU ended with status " + std::to_string(qemu_->ExitStatus()) + ", not through POWEROFF");
    }
    for (const auto& entry : fs::directory_iterator(Drive()))
        fs::remove_all(entry.path());
    Mtools({"mcopy", "-i", Floppy().string(), "-s", "-n", "::RUN/*", Drive().string() + "/"});
}
