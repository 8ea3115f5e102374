/*
 * Turns an unhandled fault into a text report and a minidump, using storage and settings prepared
 * beforehand. InstallCrashHandler readies the symbols and registers the filter; SetCrashDumpFolder
 * later writes the folder into a static path and publishes its length. On a fault the filter
 * composes the report, remembers which exception pointers it describes, completes the path with a
 * name made from the local time and calls WriteMiniDump. That embeds the report in the dump only
 * when its pointers are the remembered ones, so composing must come first.
 */
#include "core/CrashHandler.h"

#include <atomic>

#include "core/Log.h"
#include "platform/posix/SafeText.h"
#include "platform/win32/DbgHelp.h"
#include "platform/win32/Process.h"

namespace mw::diag
{
namespace
{

using platform::CSafeText;

// Also the size of the comment stream in a dump, which takes the whole array and not just the
// composed text.
constexpr size_t kReportSize = 64 * 1024;
// Counts the line ending and the terminating zero too, so at most 1021 characters of a frame's own
// text reach the report.
constexpr size_t kFrameLineSize = 1024;
// Bounds the walk when a damaged stack keeps yielding frames.
constexpr int kMaxFrames = 1000;
// The folder, "/" and room for the longest name FormatCrashDumpName makes.
constexpr size_t kDumpPathSize = 4096;
// "crashdump-2024-03-07-09-05.dmp" is 30 characters plus the zero; even a five-digit year leaves
// room to spare.
constexpr size_t kDumpNameRoom = 48;

struct ExceptionName
{
    DWORD code;
    const char* name;
};

constexpr ExceptionName kExceptionNames[] = {
    {EXCEPTION_ACCESS_VIOLATION, "EXCEPTION_ACCESS_VIOLATION"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {EXCEPTION_BREAKPOINT, "EXCEPTION_BREAKPOINT"},
    {EXCEPTION_DATATYPE_MISALIGNMENT, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {EXCEPTION_FLT_DENORMAL_OPERAND, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {EXCEPTION_FLT_INEXACT_RESULT, "EXCEPTION_FLT_INEXACT_RESULT"},
    {EXCEPTION_FLT_INVALID_OPERATION, "EXCEPTION_FLT_INVALID_OPERATION"},
    {EXCEPTION_FLT_OVERFLOW, "EXCEPTION_FLT_OVERFLOW"},
    {EXCEPTION_FLT_STACK_CHECK, "EXCEPTION_FLT_STACK_CHECK"},
    {EXCEPTION_FLT_UNDERFLOW, "EXCEPTION_FLT_UNDERFLOW"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {EXCEPTION_IN_PAGE_ERROR, "EXCEPTION_IN_PAGE_ERROR"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {EXCEPTION_INT_OVERFLOW, "EXCEPTION_INT_OVERFLOW"},
    {EXCEPTION_INVALID_DISPOSITION, "EXCEPTION_INVALID_DISPOSITION"},
    {EXCEPTION_NONCONTINUABLE_EXCEPTION, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {EXCEPTION_PRIV_INSTRUCTION, "EXCEPTION_PRIV_INSTRUCTION"},
    {EXCEPTION_SINGLE_STEP, "EXCEPTION_SINGLE_STEP"},
    {EXCEPTION_STACK_OVERFLOW, "EXCEPTION_STACK_OVERFLOW"},
};

// Static, so the crash path needs neither the heap nor a deep stack.
char s_Report[kReportSize];
// The pointers the report was composed for.
const EXCEPTION_POINTERS* s_ReportPointers = nullptr;
// The folder and its "/", prepared when set; the name is added in a crash.
char16_t s_DumpPath[kDumpPathSize];
// Characters of s_DumpPath before the name; 0 while no folder is set.
std::atomic<size_t> s_FolderLength{0};

// Builds one frame's line in a local buffer, so an overlong one can be cut before it joins the
// report. With source information the line reads "file (line): function"; without it, the address,
// module and image take that place. Each failed lookup puts a fixed text in its slot, so a frame
// is still listed when nothing is known about it.
void AppendFrameLine(CSafeText& report, DWORD64 address)
{
    const HANDLE process = GetCurrentProcess();
    char buffer[kFrameLineSize];
    CSafeText line(buffer, sizeof(buffer));

    static SYMBOL_INFO symbol; // large; kept off the crash stack
    DWORD64 displacement = 0;
    const char* function = SymFromAddr(process, address, &displacement, &symbol) ? symbol.Name
                                                                                 : "(function-name not available)";
    IMAGEHLP_LINE64 source;
    DWORD lineDisplacement = 0;
    if (SymGetLineFromAddr64(process, address, &lineDisplacement, &source) && source.FileName)
    {
        line.Str(source.FileName).Str(" (").Dec(source.LineNumber).Str("): ").Str(function);
    }
    else
    {
        IMAGEHLP_MODULE64 module;
        const bool known = SymGetModuleInfo64(process, address, &module);
        line.Pointer(address).Str(" (").Str(known ? module.ModuleName : "(module-name not available)").Str("): ");
        line.Str(known ? module.ImageName : "(filename not available)").Str(": ").Str(function);
        // The offset into the module stays the same wherever the module was loaded: address
        // 0x140001234 with base 0x140000000 gives +0x1234.
        if (known)
            line.Str(" [+0x").Hex(address - module.BaseOfImage).Char(']');
    }
    // The line ending survives a cut line.
    if (line.Length() + 2 >= sizeof(buffer))
        buffer[sizeof(buffer) - 3] = 0;
    report.Str(buffer).Str("\r\n");
}

} // namespace

void InstallCrashHandler()
{
    // TRUE takes in the modules already loaded, work that is better done here than during a crash.
    SymInitialize(GetCurrentProcess(), nullptr, TRUE);
    SetUnhandledExceptionFilter(TopLevelExceptionFilter);
}

// Searches the table from the front. The result is a string literal: it stays valid and must not
// be freed.
const char* GetExceptionName(DWORD code)
{
    for (const ExceptionName& entry : kExceptionNames)
        if (entry.code == code)
            return entry.name;
    return nullptr;
}

size_t ComposeCrashReport(const EXCEPTION_POINTERS* pointers, char* buffer, size_t capacity)
{
    CSafeText report(buffer, capacity);
    // Null pointers and a null record end the same way: length 0 and no exception line.
    const EXCEPTION_RECORD* record = pointers ? pointers->ExceptionRecord : nullptr;
    if (!record)
        return 0;
    const char* name = GetExceptionName(record->ExceptionCode);
    if (name)
        report.Str("Exception '").Str(name).Str("' (code 0x");
    else
        report.Str("Unknown exception (code 0x");
    report.Hex(record->ExceptionCode).Str(") at address ").Pointer(uintptr_t(record->ExceptionAddress));
    report.Str(" in thread ").Hex(GetCurrentThreadId(), 1, true).Str("\r\n\r\n");

    if (const CONTEXT* context = pointers->ContextRecord)
    {
        // The walk starts from the registers saved at the fault, not the current ones, so the
        // lines describe the faulting code and not this filter.
        STACKFRAME64 frame;
        frame.AddrPC.Offset = context->Rip;
        frame.AddrFrame.Offset = context->Rbp;
        frame.AddrStack.Offset = context->Rsp;
        // Ends at the first of three: the frame limit, a full report, or a stack that cannot be
        // walked further. A missing context record leaves just the exception line.
        for (int count = 0; count < kMaxFrames && !report.Truncated(); ++count)
        {
            if (!StackWalk64(IMAGE_FILE_MACHINE_AMD64, GetCurrentProcess(), nullptr, &frame, nullptr))
                break;
            AppendFrameLine(report, frame.AddrPC.Offset);
        }
    }
    return report.Length();
}

size_t FormatCrashDumpName(const SYSTEMTIME& time, char16_t* out, size_t capacity)
{
    char buffer[kDumpNameRoom];
    CSafeText name(buffer, sizeof(buffer));
    name.Str("crashdump-").Unsigned(time.wYear).Char('-').Unsigned(time.wMonth, 2).Char('-');
    name.Unsigned(time.wDay, 2).Char('-').Unsigned(time.wHour, 2).Char('-').Unsigned(time.wMinute, 2).Str(".dmp");
    // The extra 1 is the terminating zero: a 30-character name needs a capacity of 31. A null out
    // also gives 0.
    if (!out || name.Length() + 1 > capacity)
        return 0;
    // Runs up to and including the zero. Widening each character is enough because the name is
    // plain ASCII.
    for (size_t i = 0; i <= name.Length(); ++i)
        out[i] = char16_t(buffer[i]);
    return name.Length();
}

LONG TopLevelExceptionFilter(EXCEPTION_POINTERS* pointers)
{
    ComposeCrashReport(pointers, s_Report, sizeof(s_Report));
    // Set after composing, so that WriteMiniDump can tell that s_Report belongs to this exception.
    s_ReportPointers = pointers;
    // Pairs with the release store in SetCrashDumpFolder: a length above 0 means the folder's
    // characters are visible to this thread too.
    const size_t folder = s_FolderLength.load(std::memory_order_acquire);
    if (folder > 0 && pointers)
    {
        SYSTEMTIME now;
        GetLocalTime(&now);
        // The name goes right behind the folder's "/", over any name left there by an earlier
        // call.
        if (FormatCrashDumpName(now, s_DumpPath + folder, kDumpPathSize - folder) > 0)
            WriteMiniDump(s_DumpPath, pointers); // a failure changes nothing: the process ends anyway
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

bool WriteMiniDump(const char16_t* fileName, EXCEPTION_POINTERS* pointers)
{
    const HANDLE file = CreateDumpFileW(fileName);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    MINIDUMP_EXCEPTION_INFORMATION exception;
    exception.ThreadId = GetCurrentThreadId();
    exception.ExceptionPointers = pointers;
    exception.ClientPointers = FALSE;
    MINIDUMP_USER_STREAM report;
    report.Type = CommentStreamA;
    report.Buffer = s_Report;
    report.BufferSize = sizeof(s_Report);
    MINIDUMP_USER_STREAM_INFORMATION streams;
    // Compares addresses, not contents. The null test matters because s_ReportPointers starts as
    // null and would match a call without pointers.
    if (pointers && pointers == s_ReportPointers)
    {
        streams.UserStreamCount = 1;
        streams.UserStreamArray = &report;
    }
    // The result is held until the file is closed, so the handle is released whether or not the
    // dump succeeded.
    const BOOL written = MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                                           &exception, &streams, nullptr);
    CloseDumpFile(file);
    return written != FALSE;
}

std::u16string GetFrameworkVersion()
{
    return u"Moonwick Framework Library 1.4.2:22753 (stable, branches)";
}

void SetCrashDumpFolder(const std::u16string& folder)
{
    // Dumps are switched off before the path is touched: a crash during the rewrite then writes
    // none instead of using a half-changed folder. An empty or refused folder leaves them off.
    s_FolderLength.store(0, std::memory_order_release);
    if (folder.empty())
        return;
    size_t length = folder.size();
    // "data//" is trimmed to the 4 characters of "data", so exactly one separator is added below.
    // The first character is kept even when it is a separator.
    while (length > 1 && (folder[length - 1] == u'/' || folder[length - 1] == u'\\'))
        --length;
    // Accepts up to 4047 characters: 4047 + 1 + 48 fills the 4096 exactly.
    if (length + 1 + kDumpNameRoom > kDumpPathSize)
    {
        core::CLog::GetInstance().Print("core", 2, "crash dump folder too long (%zu characters): no dumps", length);
        return;
    }
    folder.copy(s_DumpPath, length);
    s_DumpPath[length] = u'/';
    // Reads the local time zone now, while that is still safe; the crash
    // path adds the offset by hand.
    SYSTEMTIME ignored;
    GetLocalTime(&ignored);
    // Published last, once the path is complete. For "data" the value is 5, the index where the
    // name starts.
    s_FolderLength.store(length + 1, std::memory_order_release);
}

} // namespace mw::diag
