/*
 * Writes a text crash dump through plain file descriptors and static buffers. CreateDumpFileW
 * packs a descriptor into a handle, MiniDumpWriteDump writes the sections to it, and CloseDumpFile
 * ends its use. For the stack section, StackWalk64 yields addresses that SymGetModuleInfo64 and
 * SymFromAddr then name. The module table comes from /proc/self/maps and is read again when an
 * address is not found. The frame list, module table and map buffer are shared without locks, so
 * one thread at a time may use this code. SymInitialize belongs at startup, before a crash can
 * happen.
 */
#include "platform/win32/DbgHelp.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/SafeText.h"
#include "platform/win32/Process.h"

using mw::platform::CSafeText;

namespace
{

// Counted from the first frame handed out, so skipped handler frames do not use it up.
constexpr int kMaxFrames = 1000;
// The walk's frames (a few more than kept, for the handler's own frames).
void* s_Frames[kMaxFrames + 64];
// Set by the first step of a walk and read by the later ones; starting another walk replaces it.
int s_FrameCount = 0;

// The range includes start and excludes end. It covers the gaps between a file's mappings too.
struct ModuleEntry
{
    uintptr_t start;
    uintptr_t end;
    char path[256];
};
// Files beyond this number get no entry, so addresses in them are printed without a module.
constexpr int kMaxModules = 512;
ModuleEntry s_Modules[kMaxModules];
int s_ModuleCount = 0;

// Reads and parses the memory map in pieces of this size.
char s_MapChunk[16 * 1024];

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t done = write(fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        // A partial write is normal and continues below. A result of 0 counts as failure, since
        // retrying it could loop forever.
        if (done <= 0)
            return false;
        data += done;
        size -= size_t(done);
    }
    return true;
}

bool WriteText(int fd, const CSafeText& text)
{
    return WriteAll(fd, text.Get(), text.Length());
}

// Calls lineHandler for every line of /proc/self/maps (without its line
// feed; overlong lines are cut); false when the map cannot be read.
template <class Handler>
bool ForEachMapLine(Handler&& lineHandler)
{
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The line and its length live outside the read loop, so a line split between two chunks is
    // joined. One byte is kept for the ending null, which leaves 511 characters of text.
    char line[512];
    size_t lineLength = 0;
    for (;;)
    {
        const ssize_t got = read(fd, s_MapChunk, sizeof(s_MapChunk));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i)
        {
            if (s_MapChunk[i] == '\n')
            {
                line[lineLength] = 0;
                lineHandler(line, lineLength);
                lineLength = 0;
            }
            else if (lineLength + 1 < sizeof(line))
            {
                line[lineLength++] = s_MapChunk[i];
            }
        }
    }
    close(fd);
    return true;
}

// Reads lowercase hex digits and leaves p on the first other character. For "7f00-8000" it returns
// 0x7f00 with p on the '-', and the caller must step over that before parsing the end address.
uintptr_t ParseHex(const char*& p)
{
    uintptr_t value = 0;
    for (;; ++p)
    {
        const char c = *p;
        if (c >= '0' && c <= '9')
            value = value * 16 + uintptr_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            value = value * 16 + uintptr_t(c - 'a' + 10);
        else
            return value;
    }
}

// Moves past one field and the spaces after it, stopping at the null so that a short line cannot
// run over its end.
void SkipField(const char*& p)
{
    while (*p && *p != ' ')
        ++p;
    while (*p == ' ')
        ++p;
}

// One module per mapped file, from its lowest to its highest mapping.
void ReadModules()
{
    s_ModuleCount = 0;
    ForEachMapLine([](const char* line, size_t) {
        const char* p = line;
        const uintptr_t start = ParseHex(p);
        if (*p != '-')
            return;
        ++p;
        const uintptr_t end = ParseHex(p);
        while (*p == ' ')
            ++p;
        for (int field = 0; field < 4; ++field) // permissions, offset, device, inode
            SkipField(p);
        if (*p != '/')
            return; // anonymous, [stack], [heap], [vdso] ...
        for (int i = 0; i < s_ModuleCount; ++i)
        {
            ModuleEntry& module = s_Modules[i];
            // Compares just the 255 characters an entry can hold. A longer path, cut when it was
            // stored, still matches its later mappings instead of adding an entry for each.
            if (std::strncmp(module.path, p, sizeof(module.path) - 1) == 0)
            {
                // Widens the known range: 0x1000-0x2000 followed by 0x3000-0x5000 becomes
                // 0x1000-0x5000.
                module.start = start < module.start ? start : module.start;
                module.end = end > module.end ? end : module.end;
                return;
            }
        }
        // Checked after the search, so a full table still widens the modules it already knows.
        if (s_ModuleCount == kMaxModules)
            return;
        ModuleEntry& module = s_Modules[s_ModuleCount++];
        module.start = start;
        module.end = end;
        CSafeText path(module.path, sizeof(module.path));
        path.Str(p);
    });
}

// Looks in the table as it stands, then once more after reading the map again. The first call
// finds an empty table and fills it this way. The result points into the table and holds until the
// next ReadModules.
const ModuleEntry* FindModule(uintptr_t address)
{
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int i = 0; i < s_ModuleCount; ++i)
            if (address >= s_Modules[i].start && address < s_Modules[i].end)
                return &s_Modules[i];
        ReadModules(); // modules may have been loaded since the last read
    }
    return nullptr;
}

bool IsThisProcess(HANDLE process, DWORD processId)
{
    return process == GetCurrentProcess() && processId == GetCurrentProcessId();
}

// Undoes the packing of CreateDumpFileW: handle 11 gives descriptor 5. INVALID_HANDLE_VALUE has to
// be excluded by name because its bits are all ones and therefore odd.
int DumpFileDescriptor(HANDLE file)
{
    const uintptr_t bits = reinterpret_cast<uintptr_t>(file);
    // Real objects are aligned, so an odd value is one of ours.
    if ((bits & 1) == 0 || file == INVALID_HANDLE_VALUE)
        return -1;
    return int(bits >> 1);
}

const char* SignalName(int signal)
{
    switch (signal)
    {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    default: return "signal";
    }
}

void WriteRegisters(int fd, const CONTEXT& context)
{
    struct Register
    {
        const char* name;
        DWORD64 value;
    };
    const Register registers[] = {
        {"rax", context.Rax}, {"rbx", context.Rbx}, {"rcx", context.Rcx}, {"rdx", context.Rdx},
        {"rsi", context.Rsi}, {"rdi", context.Rdi}, {"rbp", context.Rbp}, {"rsp", context.Rsp},
        {"r8", context.R8},   {"r9", context.R9},   {"r10", context.R10}, {"r11", context.R11},
        {"r12", context.R12}, {"r13", context.R13}, {"r14", context.R14}, {"r15", context.R15},
        {"rip", context.Rip}, {"eflags", context.EFlags},
    };
    char buffer[128];
    // The number is the length of the text without its null; change both together.
    WriteAll(fd, "Registers:\n", 11);
    for (size_t i = 0; i < sizeof(registers) / sizeof(registers[0]); ++i)
    {
        CSafeText line(buffer, sizeof(buffer));
        line.Str("  ").Str(registers[i].name).Str(" 0x").Hex(registers[i].value, 16).Char('\n');
        WriteText(fd, line);
    }
}

void WriteStack(int fd, const CONTEXT& context)
{
    char buffer[1024];
    CSafeText heading(buffer, sizeof(buffer));
    heading.Str("Stack of thread ").Hex(GetCurrentThreadId(), 1, true).Str(":\n");
    WriteText(fd, heading);

    // Reserved starts at zero through its initializer, which tells StackWalk64 to capture a new
    // stack. The frame must stay the same object for the whole loop, because it carries the walk's
    // position.
    STACKFRAME64 frame;
    frame.AddrPC.Offset = context.Rip;
    frame.AddrFrame.Offset = context.Rbp;
    frame.AddrStack.Offset = context.Rsp;
    for (int index = 0; StackWalk64(IMAGE_FILE_MACHINE_AMD64, GetCurrentProcess(), nullptr, &frame, nullptr); ++index)
    {
        const DWORD64 address = frame.AddrPC.Offset;
        CSafeText line(buffer, sizeof(buffer));
        line.Str("  #").Dec(index).Str(" 0x").Hex(address, 16);
        IMAGEHLP_MODULE64 module;
        // The offset counts from the module's lowest mapping: address 0x401234 in a module at
        // 0x400000 prints +0x1234. Without a module or symbol the line keeps just the address.
        if (SymGetModuleInfo64(GetCurrentProcess(), address, &module))
            line.Char(' ').Str(module.ImageName).Str("+0x").Hex(address - module.BaseOfImage);
        // Static because the name alone takes 512 bytes, which would otherwise come from the stack
        // the handler runs on.
        static SYMBOL_INFO symbol;
        DWORD64 displacement = 0;
        if (SymFromAddr(GetCurrentProcess(), address, &displacement, &symbol))
            line.Char(' ').Str(symbol.Name).Str("+0x").Hex(displacement);
        line.Char('\n');
        WriteText(fd, line);
    }
}

void WriteMemoryMap(int fd)
{
    WriteAll(fd, "Memory map:\n", 12);
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return;
    for (;;)
    {
        const ssize_t got = read(maps, s_MapChunk, sizeof(s_MapChunk));
        if (got < 0 && errno == EINTR)
            continue;
        // A failed write ends the copy, but the map is still closed below.
        if (got <= 0 || !WriteAll(fd, s_MapChunk, size_t(got)))
            break;
    }
    close(maps);
}

} // namespace

BOOL SymInitialize(HANDLE, LPCSTR, BOOL)
{
    // The first backtrace loads the unwinder library, which must not happen
    // for the first time inside a crash.
    void* frames[4];
    backtrace(frames, 4);
    return TRUE;
}

BOOL SymGetModuleInfo64(HANDLE, DWORD64 address, IMAGEHLP_MODULE64* module)
{
    if (!module)
        return FALSE;
    const ModuleEntry* entry = FindModule(uintptr_t(address));
    if (!entry)
        return FALSE;
    *module = IMAGEHLP_MODULE64{};
    module->BaseOfImage = entry->start;
    // The distance from the lowest to the highest mapping, cut to 32 bits.
    module->ImageSize = DWORD(entry->end - entry->start);
    CSafeText(module->ImageName, sizeof(module->ImageName)).Str(entry->path);
    // "/usr/lib/libx.so" gives "libx.so" as the module name, while ImageName takes the whole path.
    const char* name = std::strrchr(entry->path, '/');
    CSafeText(module->ModuleName, sizeof(module->ModuleName)).Str(name ? name + 1 : entry->path);
    return TRUE;
}

BOOL SymFromAddr(HANDLE, DWORD64 address, DWORD64* displacement, SYMBOL_INFO* symbol)
{
    if (!symbol)
        return FALSE;
    Dl_info info{};
    // dladdr can succeed by finding the module alone and leave the symbol fields null, so these
    // are checked as well.
    if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || !info.dli_sname || !info.dli_saddr)
        return FALSE;
    CSafeText name(symbol->Name, sizeof(symbol->Name));
    name.Str(info.dli_sname);
    symbol->NameLen = DWORD(name.Length());
    symbol->Address = DWORD64(uintptr_t(info.dli_saddr));
    // For an address of 0x1234 and a symbol at 0x1200 this is 0x34.
    if (displacement)
        *displacement = address - symbol->Address;
    return TRUE;
}

BOOL SymGetLineFromAddr64(HANDLE, DWORD64, DWORD*, IMAGEHLP_LINE64*)
{
    return FALSE;
}

// Captures the stack once and then hands out one frame per call. Reserved[0] holds the next index
// plus one and Reserved[1] the first index. If the context's instruction is captured frame 5, they
// start as 6 and 5, the first call returns frame 5, and Reserved[0] becomes 7. Since backtrace
// sees the calling thread, the walk must run on the thread the context came from.
BOOL StackWalk64(DWORD, HANDLE, HANDLE, STACKFRAME64* frame, void*)
{
    if (!frame)
        return FALSE;
    // A reference into the caller's frame, so the increment at the end is kept for the next call.
    DWORD64& next = frame->Reserved[0];
    if (next == 0)
    {
        s_FrameCount = backtrace(s_Frames, int(sizeof(s_Frames) / sizeof(s_Frames[0])));
        // Leave out the frames of the handler and of this walk.
        int first = 0;
        for (int i = 0; i < s_FrameCount; ++i)
        {
            // AddrPC is an input just here, on the first call. Afterwards it is output, and
            // changing it does not move the walk.
            if (DWORD64(uintptr_t(s_Frames[i])) == frame->AddrPC.Offset)
            {
                first = i;
                break;
            }
        }
        next = DWORD64(first) + 1; // kept one above the index, so that 0 means "not started"
        frame->Reserved[1] = DWORD64(first);
    }
    const int index = int(next - 1);
    // With a first index of 5, the limit of 1000 frames ends the walk after index 1004.
    if (index >= s_FrameCount || index - int(frame->Reserved[1]) >= kMaxFrames)
        return FALSE;
    frame->AddrPC.Offset = DWORD64(uintptr_t(s_Frames[index]));
    // backtrace supplies instruction addresses alone, so the frame and stack values given by the
    // caller are cleared rather than left to look current.
    frame->AddrFrame.Offset = 0;
    frame->AddrStack.Offset = 0;
    ++next;
    return TRUE;
}

HANDLE CreateDumpFileW(LPCWSTR name)
{
    if (!name)
        return INVALID_HANDLE_VALUE;
    // UTF-16 to UTF-8 by hand: no allocation in a crash.
    char path[4096];
    size_t length = 0;
    for (size_t i = 0; name[i] != 0; ++i)
    {
        uint32_t c = name[i];
        // Joins a surrogate pair: 0xD83D 0xDE00 becomes 0x1F600. Reading name[i + 1] stays within
        // the string because name[i] is not the null.
        if (c >= 0xD800 && c <= 0xDBFF && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(name[i + 1]) - 0xDC00);
            ++i;
        }
        else if (c >= 0xD800 && c <= 0xDFFF)
        {
            // Half of a pair has no valid UTF-8 form, so it becomes the replacement character.
            c = 0xFFFD;
        }
        char bytes[4];
        size_t count = 0;
        // Windows separators become POSIX ones. A backslash can therefore not be part of a file
        // name here.
        if (c == '\\')
            bytes[count++] = '/';
        else if (c < 0x80)
            bytes[count++] = char(c);
        else if (c < 0x800)
        {
            // For example, 0xE9 becomes the two bytes 0xC3 0xA9.
            bytes[count++] = char(0xC0 | (c >> 6));
            bytes[count++] = char(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            bytes[count++] = char(0xE0 | (c >> 12));
            bytes[count++] = char(0x80 | ((c >> 6) & 0x3F));
            bytes[count++] = char(0x80 | (c & 0x3F));
        }
        else
        {
            bytes[count++] = char(0xF0 | (c >> 18));
            bytes[count++] = char(0x80 | ((c >> 12) & 0x3F));
            bytes[count++] = char(0x80 | ((c >> 6) & 0x3F));
            bytes[count++] = char(0x80 | (c & 0x3F));
        }
        // The extra 1 keeps room for the null. A name that is too long fails as a whole, since a
        // cut one would open a different file.
        if (length + count + 1 > sizeof(path))
            return INVALID_HANDLE_VALUE;
        for (size_t b = 0; b < count; ++b)
            path[length++] = bytes[b];
    }
    path[length] = 0;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    // The low bit marks the handle as a dump file and keeps descriptor 0 from becoming null: 0
    // packs to 1, and 5 packs to 11.
    return reinterpret_cast<HANDLE>((uintptr_t(fd) << 1) | 1);
}

BOOL CloseDumpFile(HANDLE file)
{
    const int fd = DumpFileDescriptor(file);
    // The handle must not be used after this, as the system may give the same descriptor number to
    // another file.
    return fd >= 0 && close(fd) == 0 ? TRUE : FALSE;
}

BOOL MiniDumpWriteDump(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE,
                       const MINIDUMP_EXCEPTION_INFORMATION* exception,
                       const MINIDUMP_USER_STREAM_INFORMATION* userStreams, const void*)
{
    const int fd = DumpFileDescriptor(file);
    // Checked before anything is written, so refused arguments leave the file as it was.
    if (fd < 0 || !IsThisProcess(process, processId) || (exception && exception->ClientPointers))
        return FALSE;

    // Reused for the header and the lines below, so each text must be written out before the next
    // is built.
    char buffer[512];
    CSafeText header(buffer, sizeof(buffer));
    header.Str("Crash dump of process ").Unsigned(processId);
    if (exception)
        header.Str(", thread ").Hex(exception->ThreadId, 1, true);
    header.Char('\n');
    if (!WriteText(fd, header))
        return FALSE;

    // Each missing level gives null, and the parts that need it are skipped. The comment streams
    // and the memory map do not depend on the exception.
    const EXCEPTION_POINTERS* pointers = exception ? exception->ExceptionPointers : nullptr;
    const CONTEXT* context = pointers ? pointers->ContextRecord : nullptr;
    const EXCEPTION_RECORD* record = pointers ? pointers->ExceptionRecord : nullptr;
    // A context with signal number 0 carries no signal details to print.
    if (context && context->MwSignal != 0)
    {
        CSafeText line(buffer, sizeof(buffer));
        line.Str("Signal ").Dec(context->MwSignal).Str(" (").Str(SignalName(context->MwSignal)).Str("), code ")
            .Dec(context->MwSignalCode).Str(", fault address ").Pointer(context->MwFaultAddress).Char('\n');
        WriteText(fd, line);
    }
    if (record)
    {
        CSafeText line(buffer, sizeof(buffer));
        line.Str("Exception code 0x").Hex(record->ExceptionCode).Str(" at address ")
            .Pointer(uintptr_t(record->ExceptionAddress));
        // The parameter count is checked because the access kind and the address are read from the
        // first two entries.
        if (record->NumberParameters >= 2 && (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION ||
                                              record->ExceptionCode == EXCEPTION_IN_PAGE_ERROR))
        {
            const ULONG_PTR kind = record->ExceptionInformation[0];
            line.Str(kind == 1 ? ", writing " : kind == 8 ? ", executing " : ", reading ")
                .Pointer(record->ExceptionInformation[1]);
        }
        line.Char('\n');
        WriteText(fd, line);
    }
    if (userStreams)
    {
        for (DWORD i = 0; i < userStreams->UserStreamCount && userStreams->UserStreamArray; ++i)
        {
            const MINIDUMP_USER_STREAM& stream = userStreams->UserStreamArray[i];
            if (stream.Type != CommentStreamA || !stream.Buffer)
                continue;
            WriteAll(fd, "Report:\n", 8);
            // Stops at the first null or at BufferSize, whichever comes first, so the text need
            // not end in a null. "abc" with size 4 writes 3 bytes.
            WriteAll(fd, static_cast<const char*>(stream.Buffer), strnlen(static_cast<const char*>(stream.Buffer),
                                                                        stream.BufferSize));
        }
    }
    // Comes after the report because walking a damaged stack may itself fault. Each line goes
    // straight out through write, so the earlier sections would already be in the file.
    if (context)
    {
        WriteRegisters(fd, *context);
        WriteStack(fd, *context);
    }
    WriteMemoryMap(fd);
    return TRUE;
}
