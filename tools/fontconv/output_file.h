// The converter's output file: where a name leads (a descriptor, a device, a
// file through its links) and the writing that loses nothing when it fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the whole of bytes to the output that path names; throws
// fonts::FontError with one line, the path first, when it cannot.
//   - "-", /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N are the
//     descriptor they name, written where it stands; a descriptor that is not
//     open is refused.
//   - A device or a pipe is written to as it is.
//   - A file is written to a temporary file in its folder and renamed over it
//     only when whole; a symbolic link is followed to the file it names, which
//     is created when it is not there, and the link stays. A file's other
//     hard links keep the old file; the new one has this name only.
//   - An existing file that the caller may not write, or whose mode lets
//     nobody write it, is refused and left as it was.
void WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes);
