#pragma once

// Durable file replacement: the C runtime's commit of a stream's file to the
// disk, and the kernel's rename that replaces an existing file. Narrow paths
// are in the ANSI code page (UTF-8).

#include <cstdio>

#include "platform/win32/Base.h"

// The descriptor of an open stream, or -1 for null.
int _fileno(std::FILE* stream);
// Writes the file's data cached by the system to the disk; 0 on success, -1 on failure.
int _commit(int fd);

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

// Renames a file in one step. With MOVEFILE_REPLACE_EXISTING an existing
// target is replaced (readers see the old or the new file, never a mix),
// otherwise an existing target makes the call fail. With
// MOVEFILE_WRITE_THROUGH the call returns only once the rename is on the disk.
BOOL MoveFileExA(LPCSTR existing, LPCSTR newName, DWORD flags);
