// DOS file services: create, open, read, write, close and standard output,
// through interrupt 21h. A transfer shorter than asked counts as a failure.
#pragma once

#include <stdint.h>

#include "dos_services.h"  // StandardOutput and the other standard handles

bool CreateFile(const char* name, uint16_t& handle);  // new, or cut to 0; normal attributes
bool OpenFile(const char* name, uint16_t& handle);    // existing file, read and write access
bool ReadFile(uint16_t handle, void* buffer, uint16_t count);
bool WriteFile(uint16_t handle, const void* buffer, uint16_t count);
bool CloseFile(uint16_t handle);                      // the standard handles are never closed
bool DeleteFile(const char* name);
bool FileSize(uint16_t handle, uint32_t& size);       // leaves the position at the start
// DOS opens a device name (NUL, CON, PRN, AUX, LPT1, ...) in any folder and
// with any extension as the device itself; this tells such a handle from one
// on a disk file.
bool IsCharacterDevice(uint16_t handle);
