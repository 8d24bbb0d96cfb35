#include "tools/fontconv/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fontformats/font_set.h"

using fonts::FontError;

namespace {

// The kernel's own bound on the links of one path (ELOOP).
constexpr int MaxLinkHops = 40;

// The descriptor that a name of the system stands for, or -1. Opening such a
// name would give a new descriptor at the file's start, and replacing it
// would replace the link itself or the file behind the caller's redirection.
int DescriptorNamed(const std::string& path)
{
    if (path == "/dev/stdin")
        return 0;
    if (path == "/dev/stdout")
        return 1;
    if (path == "/dev/stderr")
        return 2;
    for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
        std::string number = path.substr(std::min(path.size(), std::strlen(folder)));
        if (!path.starts_with(folder) || number.empty() || number.size() > 9 ||
            number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        return std::stoi(number);
    }
    return -1;
}

[[noreturn]] void Refuse(const std::string& path, const std::string& why)
{
    throw FontError(path + ": " + why);
}

[[noreturn]] void CannotWrite(const std::string& path, int error)
{
    Refuse(path, std::string("cannot write the file (") + std::strerror(error) + ")");
}

// All of bytes to fd; false with errno set when a write fails.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno != EINTR)
            return false;
        done += wrote > 0 ? size_t(wrote) : 0;
    }
    return true;
}

// Where a path leads: the descriptor it names, or the name of what is there
// (or will be) once every symbolic link is followed.
struct Destination {
    std::string path;
    int descriptor = -1;
};

Destination Follow(const std::string& path)
{
    std::string at = path;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        if (int descriptor = DescriptorNamed(at); descriptor >= 0)
            return {at, descriptor};
        struct stat status {};
        if (lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return {at, -1};
        char target[PATH_MAX];
        ssize_t length = readlink(at.c_str(), target, sizeof target);
        if (length < 0 || size_t(length) == sizeof target)
            Refuse(path, std::string("cannot follow the link (") + std::strerror(length < 0 ? errno : ENAMETOOLONG) + ")");
        std::string next(target, size_t(length));
        at = next.starts_with('/') ? next : at.substr(0, at.rfind('/') + 1) + next;
    }
    Refuse(path, std::string("cannot follow the link (") + std::strerror(ELOOP) + ")");
}

void WriteToDescriptor(const std::string& path, int descriptor, const std::vector<uint8_t>& bytes)
{
    int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0)
        Refuse(path, "names descriptor " + std::to_string(descriptor) + ", which is not open; nothing was written");
    if ((flags & O_ACCMODE) == O_RDONLY)
        Refuse(path, "names descriptor " + std::to_string(descriptor) +
                         ", which is open for reading only; nothing was written");
    if (!WriteAll(descriptor, bytes))
        CannotWrite(path, errno);
}

// A device or a pipe is written to as it is.
void WriteToDevice(const std::string& path, const std::string& device, const std::vector<uint8_t>& bytes)
{
    int fd = open(device.c_str(), O_WRONLY);
    if (fd < 0)
        CannotWrite(path, errno);
    bool written = WriteAll(fd, bytes);
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written)
        CannotWrite(path, error);
}

// A whole new file under a short temporary name in the target's folder, so
// that a target name as long as the system allows still works, renamed over
// the target only when it is whole.
void ReplaceFile(const std::string& path, const std::string& target, const struct stat* old,
                 const std::vector<uint8_t>& bytes)
{
    mode_t mask = umask(0);
    umask(mask);
    std::string temporary = target.substr(0, target.rfind('/') + 1) + ".fontconv-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        Refuse(path, std::string("cannot create the file (") + std::strerror(errno) + ")");
    // A file of another user or group keeps them, or is not replaced (the
    // change of owner clears set-ID bits, so the mode comes after it).
    if (old && (old->st_uid != geteuid() || old->st_gid != getegid()) &&
        fchown(fd, old->st_uid, old->st_gid) != 0) {
        close(fd);
        unlink(temporary.c_str());
        Refuse(path, "the file belongs to another user or group, which its new copy could not keep; it is left as it was");
    }
    bool written = fchmod(fd, old ? old->st_mode & 07777 : 0666 & ~mask) == 0 && WriteAll(fd, bytes);
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(temporary.c_str());
        CannotWrite(path, error);
    }
}

}  // namespace

void WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    Destination destination = Follow(path == "-" ? "/dev/stdout" : path);
    if (destination.descriptor >= 0)
        return WriteToDescriptor(path, destination.descriptor, bytes);
    const std::string& target = destination.path;
    struct stat status {};
    if (stat(target.c_str(), &status) != 0)
        return ReplaceFile(path, target, nullptr, bytes);
    if (S_ISDIR(status.st_mode))
        Refuse(path, "is a directory");
    if (!S_ISREG(status.st_mode))
        return WriteToDevice(path, target, bytes);
    // A mode that lets nobody write is kept even for root, who could.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        Refuse(path, "the file is read-only; it is left as it was");
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        Refuse(path, std::string("cannot write the file (") + std::strerror(errno) + "); it is left as it was");
    ReplaceFile(path, target, &status, bytes);
}
