// DOS's vocabulary: its interrupts, the functions of interrupt 21h in the form
// a caller loads AX with (function in AH, subfunction or mode in AL), and the
// error codes that come back in AX with the carry flag set. The programs, the
// DOS test programs and the simulated DOS all speak these names.
#pragma once

#include <stdint.h>

// Interrupts.
constexpr uint8_t DosInterrupt = 0x21;
constexpr uint8_t DosBreakInterrupt = 0x23;          // Ctrl-C or Ctrl-Break seen during a DOS call
constexpr uint8_t DosCriticalErrorInterrupt = 0x24;  // a disk or device error: abort, retry or fail
constexpr uint8_t MultiplexInterrupt = 0x2F;         // DOS's, and what multitaskers hook into it

// Multiplex functions (interrupt 2Fh).
constexpr uint16_t MultiplexReleaseTimeSlice = 0x1680;  // a multitasker (Windows, OS/2, DOSEMU) answers AL = 0

// Functions (interrupt 21h).
constexpr uint16_t DosSetVector = 0x2500;          // AL = interrupt, DS:DX = handler
constexpr uint16_t DosStayResident = 0x3100;       // AL = exit code, DX = paragraphs kept
constexpr uint16_t DosGetVector = 0x3500;          // AL = interrupt; returns ES:BX = handler
constexpr uint16_t DosCreate = 0x3C00;             // CX = attributes, DS:DX = name; returns AX = handle
constexpr uint16_t DosOpen = 0x3D00;               // AL = access, DS:DX = name; returns AX = handle
constexpr uint16_t DosClose = 0x3E00;              // BX = handle
constexpr uint16_t DosRead = 0x3F00;               // BX = handle, CX = count, DS:DX = buffer
constexpr uint16_t DosWrite = 0x4000;              // BX = handle, CX = count, DS:DX = buffer; CX = 0 cuts
constexpr uint16_t DosDelete = 0x4100;             // DS:DX = name
constexpr uint16_t DosSeek = 0x4200;               // AL = origin, BX = handle, CX:DX = offset; returns DX:AX
constexpr uint16_t DosGetAttributes = 0x4300;      // DS:DX = name; returns CX = attributes
constexpr uint16_t DosDeviceInformation = 0x4400;  // BX = handle; returns DX = information
constexpr uint16_t DosAllocateMemory = 0x4800;     // BX = paragraphs; fails with BX = the largest block
constexpr uint16_t DosFreeMemory = 0x4900;         // ES = the block's segment
constexpr uint16_t DosResizeMemory = 0x4A00;       // ES = the block's segment, BX = its new size
constexpr uint16_t DosExit = 0x4C00;               // AL = exit code
constexpr uint16_t DosRename = 0x5600;             // DS:DX = old name, ES:DI = new name, not yet there
constexpr uint16_t DosCreateNew = 0x5B00;          // as DosCreate, but an existing file is refused

constexpr uint8_t DosAccessRead = 0x00;  // AL of DosOpen
constexpr uint8_t DosAccessWrite = 0x01;
constexpr uint8_t DosAccessReadWrite = 0x02;
constexpr uint8_t DosSeekFromStart = 0x00;  // AL of DosSeek
constexpr uint8_t DosSeekFromCurrent = 0x01;
constexpr uint8_t DosSeekFromEnd = 0x02;
constexpr uint16_t DosNormalAttributes = 0x0000;    // CX of DosCreate
constexpr uint16_t DosReadOnlyAttribute = 0x0001;   // CX of DosCreate and DosGetAttributes
constexpr uint16_t DosDirectoryAttribute = 0x0010;  // CX of DosGetAttributes
constexpr uint16_t DosCharacterDeviceBit = 0x0080;  // in the device information: a device, not a file
constexpr uint16_t DosConsoleOutputBit = 0x0002;    // of a device: the console output (CON)

// Of the standard handles, open when a program starts: input 0, output 1,
// error 2, auxiliary 3, printer 4.
constexpr uint16_t StandardOutput = 1;
constexpr uint16_t StandardPrinter = 4;  // the last of them

// Error codes.
constexpr uint16_t DosInvalidFunction = 0x01;
constexpr uint16_t DosFileNotFound = 0x02;
constexpr uint16_t DosPathNotFound = 0x03;
constexpr uint16_t DosTooManyOpenFiles = 0x04;
constexpr uint16_t DosAccessDenied = 0x05;
constexpr uint16_t DosInvalidHandle = 0x06;
constexpr uint16_t DosInvalidMemoryBlock = 0x09;
constexpr uint16_t DosInvalidAccessCode = 0x0C;
constexpr uint16_t DosNotSameDevice = 0x11;
constexpr uint16_t DosSeekError = 0x19;
constexpr uint16_t DosWriteFault = 0x1D;
constexpr uint16_t DosReadFault = 0x1E;
constexpr uint16_t DosFileExists = 0x50;

// In the program segment prefix, at offset 0 of a .COM's segment.
constexpr uint16_t PrefixMemoryEnd = 0x02;    // the segment past the program's memory block
constexpr uint16_t PrefixEnvironment = 0x2C;  // the segment of the environment block
constexpr uint16_t CommandTail = 0x80;        // length, the text after the name, CR
