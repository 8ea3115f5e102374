#pragma once

// Structured exceptions as the framework sees them: the exception codes, the
// exception record, the processor context and the process's unhandled-
// exception filter. The fatal signals of this system (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT, SIGTRAP) arrive as exceptions: a handler running
// on an alternate signal stack fills an EXCEPTION_RECORD and a CONTEXT from
// the signal and calls the installed filter. Whatever the filter returns, the
// system's normal handling follows (the signal's default action, so the
// process ends and its exit status names the signal); resuming execution is
// not supported.

#include <cstdint>

#include "platform/win32/Base.h"

typedef uint64_t DWORD64;
typedef uintptr_t ULONG_PTR;

// ---- exception codes
constexpr DWORD EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
constexpr DWORD EXCEPTION_ARRAY_BOUNDS_EXCEEDED = 0xC000008C;
constexpr DWORD EXCEPTION_BREAKPOINT = 0x80000003;
constexpr DWORD EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002;
constexpr DWORD EXCEPTION_FLT_DENORMAL_OPERAND = 0xC000008D;
constexpr DWORD EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008E;
constexpr DWORD EXCEPTION_FLT_INEXACT_RESULT = 0xC000008F;
constexpr DWORD EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090;
constexpr DWORD EXCEPTION_FLT_OVERFLOW = 0xC0000091;
constexpr DWORD EXCEPTION_FLT_STACK_CHECK = 0xC0000092;
constexpr DWORD EXCEPTION_FLT_UNDERFLOW = 0xC0000093;
constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr DWORD EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;
constexpr DWORD EXCEPTION_INT_OVERFLOW = 0xC0000095;
constexpr DWORD EXCEPTION_INVALID_DISPOSITION = 0xC0000026;
constexpr DWORD EXCEPTION_NONCONTINUABLE_EXCEPTION = 0xC0000025;
constexpr DWORD EXCEPTION_PRIV_INSTRUCTION = 0xC0000096;
constexpr DWORD EXCEPTION_SINGLE_STEP = 0x80000004;
constexpr DWORD EXCEPTION_STACK_OVERFLOW = 0xC00000FD;
// A signal with no exception of its own (SIGABRT: an abort has no code on
// the other system) arrives as this base plus the signal number: a code in
// the range reserved for applications, which no name table knows.
constexpr DWORD MW_EXCEPTION_SIGNAL_BASE = 0xE0000000;

// ---- filter results
constexpr LONG EXCEPTION_EXECUTE_HANDLER = 1;
constexpr LONG EXCEPTION_CONTINUE_SEARCH = 0;
constexpr LONG EXCEPTION_CONTINUE_EXECUTION = -1;

// Set in ExceptionFlags: execution cannot resume (always so here).
constexpr DWORD EXCEPTION_NONCONTINUABLE = 0x1;
constexpr DWORD EXCEPTION_MAXIMUM_PARAMETERS = 15;

struct EXCEPTION_RECORD
{
    DWORD ExceptionCode = 0;
    DWORD ExceptionFlags = 0;
    EXCEPTION_RECORD* ExceptionRecord = nullptr;
    // The instruction that faulted.
    void* ExceptionAddress = nullptr;
    DWORD NumberParameters = 0;
    // Access violations and in-page errors: [0] 0 read, 1 write, 8 execute;
    // [1] the data address that could not be reached.
    ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS] = {};
};
typedef EXCEPTION_RECORD* PEXCEPTION_RECORD;

// The integer registers of the faulting thread (x86-64 names; on other
// processors only Rip, Rsp and Rbp are filled, with the program counter,
// stack pointer and frame pointer).
struct CONTEXT
{
    DWORD ContextFlags = 0;
    DWORD EFlags = 0;
    DWORD64 Rax = 0, Rcx = 0, Rdx = 0, Rbx = 0, Rsp = 0, Rbp = 0, Rsi = 0, Rdi = 0;
    DWORD64 R8 = 0, R9 = 0, R10 = 0, R11 = 0, R12 = 0, R13 = 0, R14 = 0, R15 = 0;
    DWORD64 Rip = 0;
    // This system's own account of the fault: the signal number (0 when the
    // exception did not come from a signal), its si_code and the address
    // the signal reported.
    int MwSignal = 0;
    int MwSignalCode = 0;
    DWORD64 MwFaultAddress = 0;
};
typedef CONTEXT* PCONTEXT;

struct EXCEPTION_POINTERS
{
    PEXCEPTION_RECORD ExceptionRecord = nullptr;
    PCONTEXT ContextRecord = nullptr;
};
typedef EXCEPTION_POINTERS* PEXCEPTION_POINTERS;

typedef LONG (*LPTOP_LEVEL_EXCEPTION_FILTER)(EXCEPTION_POINTERS* pointers);

// Makes the filter the one called for an exception nothing handles and
// returns the previous one (null when none). The first call installs the
// signal handlers and an alternate signal stack for the calling thread, large
// enough to run the filter after a stack overflow; other threads crash into
// the same handler on their own stacks. A null filter leaves the handlers in
// place, and a crash then gets the system's normal handling at once.
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);

namespace mw::platform
{

// The exception code a fatal signal maps to (si_code refines SIGFPE, SIGILL,
// SIGBUS and SIGTRAP). SIGSEGV gives EXCEPTION_STACK_OVERFLOW when
// stackOverflow is set, else EXCEPTION_ACCESS_VIOLATION.
DWORD ExceptionCodeForSignal(int signal, int signalCode, bool stackOverflow);

} // namespace mw::platform

namespace mw::platform
{

// True while the signal handler runs the filter: code that may run there
// (the clock, the dump writer) keeps to async-signal-safe calls.
bool IsHandlingCrash();

} // namespace mw::platform
