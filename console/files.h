// DOS file services: create, open, read, write, close, what a name or a
// handle is, and standard output, through interrupt 21h. A transfer shorter
// than asked counts as a failure. A name with * or ? is refused by every
// call that takes one (as not found), before DOS sees it.
#pragma once

#include <stdint.h>

#include "platform/dos_services.h"  // StandardOutput and the other standard handles

bool CreateFile(const char* name, uint16_t& handle);      // new, or cut to 0; normal attributes
bool OpenFile(const char* name, uint16_t& handle);        // existing file, read and write access
bool OpenFileToRead(const char* name, uint16_t& handle);  // existing file, read access only
bool ReadFile(uint16_t handle, void* buffer, uint16_t count);
bool WriteFile(uint16_t handle, const void* buffer, uint16_t count);
bool CloseFile(uint16_t handle);  // the standard handles are never closed
bool DeleteFile(const char* name);
bool FileSize(uint16_t handle, uint32_t& size);  // leaves the position at the start
// DOS opens a device name (NUL, CON, PRN, AUX, LPT1, ...) in any folder and
// with any extension as the device itself; this tells such a handle from one
// on a disk file.
bool IsCharacterDevice(uint16_t handle);
bool IsScreen(uint16_t handle);      // the console device: what is written scrolls the screen
bool IsDirectory(const char* name);  // an existing directory

// A whole new content for a name. A new file is written under its name; an
// existing one stays untouched beside a temporary file in its folder, which
// takes its place only once it is complete and closed, so a full disk costs
// nothing that was there. A read-only file, a folder or a path that is not
// there is refused before anything is written; so is a device, unless asked
// for (its handle is then the device itself).
constexpr uint16_t PathCapacity = 128;  // the longest DOS path and its terminating zero
struct OutputFile {
    uint16_t Handle;
    bool Device;
    char Temporary[PathCapacity];  // empty unless an existing file is replaced
};
bool CreateOutput(const char* name, bool deviceAllowed, OutputFile& output);
// Closes the output. When written is true and the close succeeds, the content
// is under the name; otherwise what was written is removed and an existing
// file keeps its old content. Returns whether the content is under the name.
bool FinishOutput(const char* name, OutputFile& output, bool written);
