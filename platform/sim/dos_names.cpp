// The simulated DOS's names: a DOS path (drive, folders, 8.3 name, device
// name) read from memory and found in the host folder of its drive.
#include "platform/sim/dos.h"

#include "platform/sim/pc.h"
#include "platform/sim/sim_error.h"

namespace sim {

namespace fs = std::filesystem;

constexpr size_t MaxPathLength = 128;

std::string Dos::ReadName(uint16_t segment, uint16_t offset)
{
    std::string name;
    for (size_t i = 0; i < MaxPathLength; ++i) {
        char c = char(pc_.ReadByte(segment, uint16_t(offset + i)));
        if (c == 0)
            return name;
        name += c;
    }
    return name;  // longer than DOS takes: fails as an invalid path below
}

static std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// A name component as DOS keeps it: upper case, the base name cut to 8
// characters and the extension to 3. Empty when the component cannot be a
// DOS name.
static std::string DosComponent(const std::string& component)
{
    constexpr std::string_view invalid = "\"*+,/:;<=>?[\\]| ";
    size_t dot = component.find('.');
    std::string base = component.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : component.substr(dot + 1);
    if (base.empty() || extension.find('.') != std::string::npos)
        return "";
    for (char c : component)
        if ((unsigned char)c < 0x20 || (c != '.' && invalid.find(c) != std::string_view::npos))
            return "";
    std::string name = Upper(base.substr(0, 8));
    if (!extension.empty())
        name += "." + Upper(extension.substr(0, 3));
    return name;
}

// The device that a base name stands for, if any.
std::optional<Dos::Kind> Dos::DeviceNamed(const std::string& base)
{
    if (base == "CON")
        return Kind::Console;
    if (base == "NUL")
        return Kind::Null;
    if (base == "PRN" || base == "LPT1" || base == "LPT2" || base == "LPT3")
        return Kind::Printer;
    if (base == "AUX" || base == "COM1" || base == "COM2" || base == "COM3" || base == "COM4")
        return Kind::Serial;
    return std::nullopt;
}

// The host entry in a folder whose name, in upper case, is this DOS name.
static std::optional<fs::path> FindEntry(const fs::path& folder, const std::string& dosName)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (Upper(entry.path().filename().string()) == dosName)
            return entry.path();
    return std::nullopt;
}

void Dos::AddDrive(char letter, const fs::path& folder, std::optional<uint64_t> freeBytes)
{
    drives_[Upper(std::string(1, letter))[0]] = {folder, freeBytes};
}

std::optional<uint16_t> Dos::Resolve(const std::string& name, Resolved& out)
{
    std::string path = name;
    if (path.size() >= MaxPathLength)
        return DosPathNotFound;
    out.drive = 'C';
    if (path.size() >= 2 && path[1] == ':') {
        out.drive = Upper(path.substr(0, 1))[0];
        path = path.substr(2);
    }
    auto drive = drives_.find(out.drive);
    if (out.drive == 'C' && (drive == drives_.end() || drive->second.folder.empty()))
        Fail("a DOS file service was called but the test gave this Pc no disk folder (dos.SetFolder)");
    if (drive == drives_.end())
        return DosPathNotFound;
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    if (parts.size() > 1 && parts.front().empty())
        parts.erase(parts.begin());  // from the root, which is the current directory
    if (parts.back().empty())
        return DosFileNotFound;

    std::vector<fs::path> folders{drive->second.folder};
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] == ".")
            continue;
        if (parts[i] == "..") {
            if (folders.size() == 1)
                return DosPathNotFound;
            folders.pop_back();
            continue;
        }
        std::string component = DosComponent(parts[i]);
        auto found = component.empty() ? std::nullopt : FindEntry(folders.back(), component);
        if (!found || !fs::is_directory(*found))
            return DosPathNotFound;
        folders.push_back(*found);
    }
    std::string last = DosComponent(parts.back());
    if (last.empty())
        return DosPathNotFound;
    if (auto device = DeviceNamed(last.substr(0, last.find('.')))) {
        out.device = device;
        return std::nullopt;
    }
    auto found = FindEntry(folders.back(), last);
    out.exists = found.has_value();
    out.host = found ? *found : folders.back() / last;
    return std::nullopt;
}

}  // namespace sim
