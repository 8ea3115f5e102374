#pragma once

// What happens when the process meets a fault nothing handles: the
// framework's top-level filter composes a crash report and, once the
// application has named its per-user data folder, writes a dump there named
// by the local date and time ("crashdump-2024-03-07-09-05.dmp"; a second
// crash within the same minute overwrites the first). Then the system's
// normal handling ends the process. Everything on the crash path keeps to
// async-signal-safe work: no allocation, no locks, no formatting library.
// The same unit holds the framework's version banner.

#include <cstddef>
#include <string>

#include "platform/win32/Exceptions.h"
#include "platform/win32/SystemTime.h"

namespace mw::diag
{

// Makes TopLevelExceptionFilter the process's unhandled-exception filter and
// loads what the stack walk needs. Called by the entry at start-up, before
// the application exists.
void InstallCrashHandler();

// Composes the report and writes the dump when the data folder is known.
// Always 0: the system's own handling follows.
LONG TopLevelExceptionFilter(EXCEPTION_POINTERS* pointers);

// Creates the file anew (write access, owner only) and writes a dump of this
// process with the current thread's id, the exception pointers (the
// process's own) and, when it was composed for these pointers, the crash
// report. False when the file cannot be created or the dump fails.
bool WriteMiniDump(const char16_t* fileName, EXCEPTION_POINTERS* pointers);

// "Moonwick Framework Library 1.4.2:22753 (stable, branches)".
std::u16string GetFrameworkVersion();

// The folder crash dumps go to; the application calls it once its data
// folder exists. Empty (the start) means no dump is written. A folder too
// long for the prepared path is refused with a warning (channel "core").
void SetCrashDumpFolder(const std::u16string& folder);

// ---- the pieces of the crash path, exposed for tests

// "crashdump-" + year-month-day-hour-minute + ".dmp" into out, zero-terminated;
// the characters written, or 0 when capacity is too small.
size_t FormatCrashDumpName(const SYSTEMTIME& time, char16_t* out, size_t capacity);
// "EXCEPTION_ACCESS_VIOLATION" and the like; null for a code of no name.
const char* GetExceptionName(DWORD code);
// The report: the exception line, then one line per frame of the stack walk
// from the context record (at most 1000 frames, each cut to 1024
// characters), never beyond capacity. Returns its length.
size_t ComposeCrashReport(const EXCEPTION_POINTERS* pointers, char* buffer, size_t capacity);

} // namespace mw::diag
