/*
 * Checks named mutexes as a single-instance lock, and the broadcast by which a second process
 * reaches the first. The fixture points XDG_RUNTIME_DIR at a temporary folder before a test body
 * runs, so the lock files and sockets that CreateMutexW makes land under its "mw" subfolder, where
 * the tests inspect them. One test forks a real second process; another writes raw bytes to the
 * holder's socket. Both then read this process's message queue to see what came through.
 * GetLastError is read straight after CreateMutexW, because that code is the sole sign that a name
 * was already held.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/win32/Instance.h"
#include "tests/platform/WindowFixture.h"
#include "tests/support/TempDir.h"

namespace mw::test
{
namespace
{

// Each test gets its own private runtime folder, so tests running at the
// same time never share a lock.
class Instance : public CWindowFixture
{
public:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the variable is changed only
        // while the base is in place.
        CWindowFixture::SetUp();
        // Mode 0700 with replace drops any group and other bits, which is what the XDG rules ask
        // of a runtime folder.
        std::filesystem::permissions(m_Runtime.Path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        // Copied into a string before setenv, since setenv may invalidate the pointer getenv
        // returned. An empty string stands for "not set" and makes TearDown remove the variable.
        m_SavedRuntime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        setenv("XDG_RUNTIME_DIR", m_Runtime.Path().c_str(), 1);
    }

    void TearDown() override
    {
        if (m_SavedRuntime.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", m_SavedRuntime.c_str(), 1);
        CWindowFixture::TearDown();
    }

    std::filesystem::path Runtime() const { return m_Runtime.Path(); }
    // Nothing here creates this folder; it exists only once CreateMutexW has run, so call that
    // before walking it.
    std::filesystem::path Folder() const { return m_Runtime.Path() / "mw"; }

    // Waits for a message of the id to reach the queue.
    static bool WaitForMessage(UINT message, MSG& found, int milliseconds = 2000)
    {
        // The steady clock keeps the limit right even if the system time is changed during the
        // wait.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < deadline)
        {
            MSG msg;
            // Empties the queue on each round. Messages with other ids are removed and lost, while
            // those behind the wanted one stay queued for the caller.
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            {
                // WM_PAINT comes back for as long as the window has an invalid area, so without
                // validating it this inner loop would not end.
                if (msg.message == WM_PAINT)
                    ValidateRect(msg.hwnd, nullptr);
                if (msg.message == message)
                {
                    found = msg;
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    CTempDir m_Runtime;
    std::string m_SavedRuntime;
};

TEST_F(Instance, ANameIsHeldByOneHandleAtATime)
{
    // A stale code is planted so that the ERROR_SUCCESS below proves that CreateMutexW resets the
    // last error itself on success.
    SetLastError(1234);
    HANDLE first = CreateMutexW(nullptr, TRUE, u"GameMutexMW");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // A held name still yields a usable handle, not null. The caller has to close it like any
    // other.
    HANDLE second = CreateMutexW(nullptr, TRUE, u"GameMutexMW");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE otherName = CreateMutexW(nullptr, TRUE, u"OtherMutexMW");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    // Closing the holder gives the name back; closing the loser changes nothing.
    EXPECT_TRUE(CloseHandle(second));
    // The name must still be taken here: closing the second handle may not release what the first
    // one holds.
    HANDLE third = CreateMutexW(nullptr, TRUE, u"GameMutexMW");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(CloseHandle(third));
    EXPECT_TRUE(CloseHandle(first));
    HANDLE fourth = CreateMutexW(nullptr, TRUE, u"GameMutexMW");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(CloseHandle(fourth));
    EXPECT_TRUE(CloseHandle(otherName));
    // The handle was closed two lines above, so closing it again must report failure.
    EXPECT_FALSE(CloseHandle(fourth));
}

TEST_F(Instance, UnnamedMutexesNeverCollide)
{
    // Both a null pointer and an empty string mean "no name", so two such mutexes can exist side
    // by side.
    for (const char16_t* name : {static_cast<const char16_t*>(nullptr), u""})
    {
        HANDLE first = CreateMutexW(nullptr, TRUE, name);
        HANDLE second = CreateMutexW(nullptr, TRUE, name);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        EXPECT_TRUE(CloseHandle(first));
        EXPECT_TRUE(CloseHandle(second));
    }
}

TEST_F(Instance, NamesNeverFormPathsAndFilesArePrivate)
{
    // The name mixes "..", both kinds of slash, a space and a non-ASCII letter. If it were used as
    // a path it would leave the folder or create subfolders.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, u"../../x/..\\evil name/\u00E9MutexMW");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    struct stat info{};
    ASSERT_EQ(stat(Folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
    {
        std::string name = entry.path().filename().string();
        // Exactly 16 lower-case hex digits must come first, then some other character.
        // "0123456789abcdef.sock" gives 16; 15 digits before the dot would give 15, and a name of
        // nothing but hex digits gives npos.
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), 16u) << name;
        ASSERT_EQ(stat(entry.path().c_str(), &info), 0);
        // The mask keeps the group and other bits: 0600 & 077 is 0, while 0644 & 077 is 044 and
        // would fail.
        EXPECT_EQ(info.st_mode & 077, 0u) << name;
        ++files;
    }
    // The lock file and the holder's socket.
    EXPECT_EQ(files, 2u);
    // Nothing else appeared in the runtime folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Runtime()), {}), 1);
    // Closed after the walk, so that the folder is examined while the name is held.
    CloseHandle(mutex);
}

TEST_F(Instance, SecondProcessFindsTheNameHeldAndBringsTheFirstForward)
{
    // The non-ASCII letter goes into both the message name and the mutex name, so the two
    // processes must also agree on names outside ASCII.
    const std::u16string product = u"Game" + std::u16string(u"\u00C4");
    UINT notify = RegisterWindowMessageW((u"Notify" + product).c_str());
    ASSERT_NE(notify, 0u);
    HANDLE mutex = CreateMutexW(nullptr, TRUE, (product + u"MutexMW").c_str());
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    HWND window = Create();
    // Clears what creating the window queued before the child starts.
    Drain();

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The second instance: the same checks, then the broadcast.
        UINT id = RegisterWindowMessageW((u"Notify" + product).c_str());
        // The child inherits a copy of this process's memory, yet must still be told that the name
        // is taken.
        HANDLE second = CreateMutexW(nullptr, TRUE, (product + u"MutexMW").c_str());
        // The result is stored before the broadcast, which could change the last error.
        bool exists = second != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
        PostMessageW(HWND_BROADCAST, id, 0, 0);
        // The exit code carries the result, as a failed expectation in the child would not reach
        // the parent's test run. _exit skips the exit handlers and static destructors copied from
        // the parent.
        _exit(exists ? 0 : 1);
    }
    int status = 0;
    // Once this returns the child has ended, so its broadcast has already been made when the wait
    // below begins.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    MSG msg{};
    ASSERT_TRUE(WaitForMessage(notify, msg));
    // The broadcast must arrive addressed to the real window, not to HWND_BROADCAST.
    EXPECT_EQ(msg.hwnd, window);
    CloseHandle(mutex);
}

TEST_F(Instance, JunkFromOtherProcessesIsIgnored)
{
    UINT notify = RegisterWindowMessageW(u"NotifyJunk");
    HANDLE mutex = CreateMutexW(nullptr, TRUE, u"JunkMutexMW");
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    Create();
    Drain();
    std::filesystem::path socketPath;
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
        if (entry.path().extension() == ".sock")
            socketPath = entry.path();
    ASSERT_FALSE(socketPath.empty());

    // Writes bytes straight to the socket, bypassing PostMessageW, which could not produce such
    // records. A failed ASSERT leaves only the lambda, not the test.
    auto send = [&socketPath](const std::string& bytes) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", socketPath.c_str());
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
    };
    // Wrong magic; a name length of 60000; a record cut short; a name the
    // program never registered.
    std::string unknownName("MWN1\x03\x00" "a\0b\0c\0", 12);
    unknownName += std::string(16, '\0');
    // Bytes 60 EA read low byte first are 0xEA60, or 60000, with just 100 bytes behind them. The
    // third record claims two units and supplies a single byte.
    for (const std::string& junk : {std::string("XXXX\x01\x00", 6) + std::string(20, 'x'),
                                    std::string("MWN1\x60\xEA", 6) + std::string(100, 'x'),
                                    std::string("MWN1\x02\x00" "a", 7), unknownName})
        send(junk);

    MSG msg{};
    // Success means that nothing comes, so the whole wait is spent; 300 ms keeps that shorter than
    // the default.
    EXPECT_FALSE(WaitForMessage(notify, msg, 300));
    std::vector<MSG> rest = DrainWithoutPaint();
    EXPECT_TRUE(rest.empty());
    CloseHandle(mutex);
}

} // namespace
} // namespace mw::test
