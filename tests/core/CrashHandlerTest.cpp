/*
 * Makes a child process crash for real and checks, from the parent, how it died and what it left
 * on disk. RunCrashingChild forks, installs the handler in the child alone and runs one function
 * from the crash table there. The parent waits for the child to end before it lists the temporary
 * folder, so a dump is complete by the time it is read. The last two tests need no crash: they
 * call the name and report functions in the test process with values made up on the spot.
 */
#include "core/CrashHandler.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace
{

namespace fs = std::filesystem;

// Without inlining, the crashing code keeps a function of its own that addr2line can name. The
// sanitizers stay out of these functions because they would report the fault themselves before it
// arrived as a plain signal.
#define MW_NO_SANITIZE __attribute__((noinline, no_sanitize("address", "undefined")))

extern "C" MW_NO_SANITIZE void CrashByNullWrite()
{
    // The pointer itself is volatile, so the compiler cannot assume that it is still null, and the
    // target is volatile, so the store cannot be dropped as useless.
    volatile int* volatile target = nullptr;
    *target = 42;
}

extern "C" MW_NO_SANITIZE void CrashByAbort()
{
    // The signal is raised from inside the C library, so the first frame need not lie in the test
    // binary. That is why this row of the table has no function to look for.
    std::abort();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
extern "C" MW_NO_SANITIZE int CrashByRecursion(int depth)
{
    // At least 512 bytes go with every call, so a stack of 8 MiB is used up after at most 16384
    // calls.
    volatile char frame[512];
    // The write touches the new frame, and the read after the recursive call keeps the array alive
    // across it. The value does not matter, so cutting the depth to a char is harmless.
    frame[0] = char(depth);
    // The addition after the call keeps it from becoming a loop.
    return CrashByRecursion(depth + 1) + frame[0];
}
#pragma GCC diagnostic pop

extern "C" MW_NO_SANITIZE void CrashByDivision()
{
    // Volatile operands keep the division for run time. On x86 an integer division by zero then
    // traps and arrives as SIGFPE.
    volatile int dividend = 7;
    volatile int zero = 0;
    volatile int result = dividend / zero;
    (void)result;
}

// Gives the recursion the signature without arguments that the crash table stores.
void CrashByStackOverflow()
{
    CrashByRecursion(0);
}

// Runs the crash in a child process: the folder is set (when not empty), the
// handler installed, then the crash. Returns the child's wait status.
int RunCrashingChild(const std::u16string& folder, void (*crash)())
{
    // fork copies pending stdio text into the child. Writing it out first keeps a flush in the
    // child from printing the same text twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        mw::diag::InstallCrashHandler();
        // An empty folder means that SetCrashDumpFolder is not called at all, which is how the
        // "folder never set" case is produced.
        if (!folder.empty())
            mw::diag::SetCrashDumpFolder(folder);
        crash();
        // Reached only when the crash function returns. The child then ends normally with status
        // 0, so the callers' WIFSIGNALED check fails, and _exit keeps the copied test runner from
        // going on or running its exit handlers.
        _exit(0);
    }
    int status = 0;
    // Blocks until the child has ended. The raw status must be taken apart with WIFSIGNALED and
    // WTERMSIG.
    const pid_t waited = waitpid(child, &status, 0);
    EXPECT_EQ(waited, child) << "waitpid: " << std::strerror(errno);
    return status;
}

// Lists one level and does not descend. The order is unspecified, so a caller has to check the
// count before it relies on the first entry.
std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    return files;
}

std::string ExecutablePath()
{
    return fs::read_symlink("/proc/self/exe").string();
}

// What addr2line names at an offset of the executable; empty without addr2line.
std::string FunctionAtOffset(const std::string& executable, const std::string& offset)
{
    // With -f the function name comes on the first output line and the source position on the
    // next, so one line is enough. The quotes keep a path with spaces in one piece.
    const std::string command = "addr2line -f -e '" + executable + "' " + offset + " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    char line[1024] = {};
    // When the tool is missing, the shell writes nothing to standard output, fgets returns null
    // and the result is empty. A line that was read keeps its newline, so callers search in it
    // instead of comparing.
    const bool got = std::fgets(line, sizeof(line), pipe) != nullptr;
    pclose(pipe);
    return got ? std::string(line) : std::string();
}

// One way to crash and what must be seen of it from outside. A null function skips the checks that
// tie the first frame to the test binary.
struct CrashCase
{
    const char* name;
    void (*crash)();
    int signal;
    // The report's first line up to the address.
    const char* exceptionLine;
    // The function the first frame of the walk lies in.
    const char* function;
};

// Two rows end in SIGSEGV but expect different codes, 0xc0000005 for the null write and 0xc00000fd
// for the stack overflow, so the signal number alone cannot decide the report's first line.
const CrashCase kCrashCases[] = {
    {"null write", CrashByNullWrite, SIGSEGV, "Exception 'EXCEPTION_ACCESS_VIOLATION' (code 0xc0000005) at address 0x",
     "CrashByNullWrite"},
    {"abort", CrashByAbort, SIGABRT, "Unknown exception (code 0xe0000006) at address 0x", nullptr},
    {"stack overflow", CrashByStackOverflow, SIGSEGV,
     "Exception 'EXCEPTION_STACK_OVERFLOW' (code 0xc00000fd) at address 0x", "CrashByRecursion"},
    {"division by zero", CrashByDivision, SIGFPE,
     "Exception 'EXCEPTION_INT_DIVIDE_BY_ZERO' (code 0xc0000094) at address 0x", "CrashByDivision"},
};

TEST(CrashHandler, CrashLeavesOneDumpWithExceptionRegistersStackAndMap)
{
    const std::string executable = ExecutablePath();
    for (const CrashCase& crash : kCrashCases)
    {
        SCOPED_TRACE(crash.name);
        // A fresh folder for each row, so the count of exactly one file cannot include an earlier
        // row's dump.
        mw::test::CTempDir data;
        const int status = RunCrashingChild(data.Path().u16string(), crash.crash);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        // The handler must not swallow the crash: after the dump the process still has to die of
        // the original signal.
        EXPECT_EQ(WTERMSIG(status), crash.signal);

        const std::vector<fs::path> files = FilesIn(data.Path());
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(std::regex_match(files[0].filename().string(),
                                     std::regex(R"(crashdump-\d{4}-\d\d-\d\d-\d\d-\d\d\.dmp)")))
            << files[0];
        const std::string dump = mw::test::ReadFileBytes(files[0]);

        EXPECT_NE(dump.find(crash.exceptionLine), std::string::npos) << dump.substr(0, 600);
        // The address is in lower case and the thread in upper case hexadecimal. This line ends in
        // CR LF, while the sections checked below use a bare newline.
        EXPECT_TRUE(std::regex_search(dump, std::regex(R"(at address 0x[0-9a-f]+ in thread [0-9A-F]+\r\n)")));
        EXPECT_NE(dump.find("Signal " + std::to_string(crash.signal) + " ("), std::string::npos);
        // Asks for eighteen register lines in a row right after the heading, each value padded to
        // 16 digits, as in "0x0000000000001234".
        EXPECT_TRUE(std::regex_search(dump, std::regex(R"(Registers:\n(  \w+ 0x[0-9a-f]{16}\n){18})")));
        EXPECT_NE(dump.find("Memory map:\n"), std::string::npos);
        // The search starts at the map's heading, so the executable's path in the stack section
        // above cannot satisfy it.
        EXPECT_NE(dump.find(" " + executable + "\n", dump.find("Memory map:\n")), std::string::npos);

        // The walk starts at the faulting instruction; with a function to
        // look for, its first frame lies in the test binary at an offset that
        // resolves offline to that function.
        const size_t stack = dump.find("Stack of thread ");
        ASSERT_NE(stack, std::string::npos);
        std::smatch frame;
        // Cuts out the text between the two headings, so the frame searched for next cannot come
        // from another section.
        const std::string walk = dump.substr(stack, dump.find("Memory map:\n") - stack);
        // A frame such as "#0 0x55d000001234 /tmp/tests+0x1234" gives "/tmp/tests" as the first
        // group and "0x1234" as the second. The offset counts from the module, so it still
        // resolves after the process is gone, wherever the module was loaded.
        ASSERT_TRUE(std::regex_search(walk, frame, std::regex(R"(#0 0x[0-9a-f]+ (\S+)\+(0x[0-9a-f]+))")));
        if (!crash.function)
            continue;
        EXPECT_EQ(frame[1].str(), executable);
        const std::string function = FunctionAtOffset(executable, frame[2].str());
        if (!function.empty())
        {
            EXPECT_NE(function.find(crash.function), std::string::npos) << function;
        }
        // The report names the same frames with the module's name.
        EXPECT_NE(dump.find(" (" + fs::path(executable).filename().string() + "): " + executable), std::string::npos);
    }
}

TEST(CrashHandler, NoDumpWithoutAUsableFolder)
{
    struct Case
    {
        const char* name;
        bool setFolder;
        const char* subfolder;
    } cases[] = {
        {"folder never set", false, ""},
        {"folder missing", true, "missing/deeper"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mw::test::CTempDir data;
        // The forked child inherits the current folder, so it is switched before the crash and put
        // back before the first ASSERT, which could leave the test early.
        const fs::path saved = fs::current_path();
        fs::current_path(data.Path()); // a stray dump would land here
        // "missing/deeper" does not exist below the temporary folder. The handler may not create
        // it either, since a new "missing" would show up in the final listing.
        const std::u16string folder = c.setFolder ? (data.Path() / c.subfolder).u16string() : u"";
        const int status = RunCrashingChild(folder, CrashByNullWrite);
        fs::current_path(saved);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);
        EXPECT_TRUE(FilesIn(data.Path()).empty());
    }
}

// Month, day, hour and minute are padded to two digits, but the year is not padded to four: 987
// stays "987".
TEST(CrashHandler, DumpNameFromLocalTime)
{
    struct Case
    {
        WORD year, month, day, hour, minute;
        const char16_t* name;
    } cases[] = {
        {2024, 3, 7, 9, 5, u"crashdump-2024-03-07-09-05.dmp"},
        {1999, 12, 31, 23, 59, u"crashdump-1999-12-31-23-59.dmp"},
        {2030, 1, 1, 0, 0, u"crashdump-2030-01-01-00-00.dmp"},
        {987, 10, 10, 10, 10, u"crashdump-987-10-10-10-10.dmp"},
    };
    for (const Case& c : cases)
    {
        SYSTEMTIME time;
        time.wYear = c.year;
        time.wMonth = c.month;
        time.wDay = c.day;
        time.wHour = c.hour;
        time.wMinute = c.minute;
        // Seconds do not appear in the name and do not round the minute up: 09:05:59 still gives
        // "09-05".
        time.wSecond = 59;
        char16_t name[64];
        const size_t length = mw::diag::FormatCrashDumpName(time, name, 64);
        EXPECT_EQ(std::u16string(name), c.name);
        // The length leaves out the terminator. "crashdump-2024-03-07-09-05.dmp" has 30 characters
        // and needs 31 units, so the next call, given room for 30, must return 0.
        EXPECT_EQ(length, std::u16string(c.name).size());
        // Too small a buffer takes nothing.
        EXPECT_EQ(mw::diag::FormatCrashDumpName(time, name, length), 0u);
    }
}

TEST(CrashHandler, ReportLineNamesKnownCodesAndStaysInsideItsBuffer)
{
    struct Case
    {
        DWORD code;
        const char* firstLine;
    } cases[] = {
        {EXCEPTION_ACCESS_VIOLATION, "Exception 'EXCEPTION_ACCESS_VIOLATION' (code 0xc0000005) at address 0x1234 in thread "},
        {EXCEPTION_SINGLE_STEP, "Exception 'EXCEPTION_SINGLE_STEP' (code 0x80000004) at address 0x1234 in thread "},
        {EXCEPTION_STACK_OVERFLOW, "Exception 'EXCEPTION_STACK_OVERFLOW' (code 0xc00000fd) at address 0x1234 in thread "},
        {0xE0000006, "Unknown exception (code 0xe0000006) at address 0x1234 in thread "},
        {0x40010005, "Unknown exception (code 0x40010005) at address 0x1234 in thread "},
    };
    for (const Case& c : cases)
    {
        EXCEPTION_RECORD record;
        record.ExceptionCode = c.code;
        record.ExceptionAddress = reinterpret_cast<void*>(uintptr_t(0x1234));
        CONTEXT context;
        EXCEPTION_POINTERS pointers{&record, &context};
        std::vector<char> report(64 * 1024);
        const size_t length = mw::diag::ComposeCrashReport(&pointers, report.data(), report.size());
        const std::string text(report.data(), length);
        // rfind with position 0 tries the very start alone, so this asks whether the text begins
        // with the expected line.
        EXPECT_EQ(text.rfind(c.firstLine, 0), 0u) << text.substr(0, 200);
        // A stack walk follows the blank line, a frame per line.
        EXPECT_NE(text.find("\r\n\r\n0x"), std::string::npos);

        // A small buffer is filled, terminated and never overrun.
        char small[80];
        std::memset(small, '#', sizeof(small));
        // The function is told of 72 bytes out of 80. It may write 71 characters and a terminator
        // at index 71, and the '#' at index 72 shows that it stopped there.
        const size_t cut = mw::diag::ComposeCrashReport(&pointers, small, 72);
        EXPECT_EQ(cut, 71u);
        EXPECT_EQ(small[71], 0);
        EXPECT_EQ(small[72], '#');
    }
}

} // namespace
