/*
 * Writes prefixed text lines to one process-wide log, and reports messages to it and, if allowed,
 * in a message box. Narrow text goes from Print through PrintV and FormatNarrow, wide text from
 * PrintW through FormatWV, and both end in WriteLine. WriteLine decides under m_Lock whether a
 * line goes to the file, to the held text or nowhere. Open turns held text into the start of the
 * file, and Hold goes back to holding. The ShowMessage functions sit on top and use Print and
 * Flush like other callers.
 */
#include "core/Log.h"

#include <atomic>
#include <vector>

#include "core/TextHelpers.h"
#include "platform/win32/Base.h"

namespace mw::core
{

namespace
{

// Atomic because it is read and set without the log's lock.
std::atomic<bool> g_MessageBoxesSuppressed{true};

std::string FormatNarrow(const char* format, va_list args)
{
    char stackBuffer[1024];
    va_list copy;
    // The first vsnprintf uses up the list it is given, so it works on a copy and args stays fresh
    // for the second pass.
    va_copy(copy, args);
    int needed = std::vsnprintf(stackBuffer, sizeof(stackBuffer), format, copy);
    va_end(copy);
    if (needed < 0)
        return std::string();
    // needed leaves out the terminator: 1023 characters still fit the stack buffer, 1024 take the
    // second pass on the heap.
    if (static_cast<size_t>(needed) < sizeof(stackBuffer))
        return std::string(stackBuffer, static_cast<size_t>(needed));
    std::vector<char> big(static_cast<size_t>(needed) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    return std::string(big.data(), static_cast<size_t>(needed));
}

} // namespace

CLog& CLog::GetInstance()
{
    // Never destroyed: threads and static destructors may still log at exit.
    static CLog* instance = new CLog();
    return *instance;
}

void CLog::Open(const std::u16string& path)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (m_File)
        std::fclose(m_File);
    m_StartTick = GetTickCount();
    // Assigned even on failure, so m_File does not keep pointing at the stream closed above.
    m_File = std::fopen(WideToUtf8(path).c_str(), "w");
    if (!m_File)
        return;
    m_Holding = false;
    // Written as one piece, so no other thread's line comes in between.
    std::string start = FormatPrefix(GetTickCount() - m_StartTick, "log", 1) + "log created\n";
    start += m_Held;
    m_Held.clear();
    m_Held.shrink_to_fit();
    std::fwrite(start.data(), 1, start.size(), m_File);
    std::fflush(m_File);
}

bool CLog::IsOpen() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_File != nullptr;
}

void CLog::Hold()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (m_File)
        std::fclose(m_File);
    m_File = nullptr;
    m_Holding = true;
}

bool CLog::IsTaking() const
{
    // The answer can be out of date once the lock is released. It only spares callers the
    // formatting; WriteLine checks again under its own lock. The mutex is not recursive, so this
    // must not be called with m_Lock held.
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_File || (m_Holding && m_Held.size() < kHeldBytes);
}

std::string CLog::FormatPrefix(uint32_t elapsedMs, const char* channel, int level)
{
    char prefix[256];
    // 3725042 ms gives 01:02:05:042. A very long channel name is cut at the buffer's 255
    // characters.
    std::snprintf(prefix, sizeof(prefix), "[%02i:%02i:%02i:%03i][%s][%i]: ",
                  static_cast<int>(elapsedMs / 3600000u), static_cast<int>(elapsedMs / 60000u % 60u),
                  static_cast<int>(elapsedMs / 1000u % 60u), static_cast<int>(elapsedMs % 1000u),
                  channel ? channel : "", level);
    return prefix;
}

void CLog::WriteLine(const char* channel, int level, const std::string& message)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const bool holding = !m_File && m_Holding;
    if (!m_File && !holding)
        return;
    // The tick difference is unsigned, so it stays right when the 32-bit tick counter wraps round
    // to zero.
    std::string line = FormatPrefix(holding ? 0 : GetTickCount() - m_StartTick, channel, level);
    line += message;
    line += '\n';
    if (holding)
    {
        // A line that would pass the limit is dropped whole, so a shorter one after it may still
        // be kept.
        if (m_Held.size() + line.size() <= kHeldBytes)
            m_Held += line;
        return;
    }
    std::fwrite(line.data(), 1, line.size(), m_File);
    if (level >= 3)
        std::fflush(m_File);
}

void CLog::Print(const char* channel, int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintV(channel, level, format, args);
    va_end(args);
}

void CLog::PrintV(const char* channel, int level, const char* format, va_list args)
{
    if (!IsTaking())
        return;
    WriteLine(channel, level, format ? FormatNarrow(format, args) : std::string());
}

void CLog::PrintW(const char* channel, int level, const char16_t* format, ...)
{
    if (!IsTaking())
        return;
    // On the heap, as 8192 UTF-16 units would take 16 KiB of stack.
    std::vector<char16_t> buffer(8192);
    va_list args;
    va_start(args, format);
    FormatWV(buffer.data(), buffer.size(), format ? format : u"", args);
    va_end(args);
    WriteLine(channel, level, WideToUtf8(buffer.data()));
}

void CLog::WritePrefix(const char* channel, int level)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_File)
        return;
    std::string prefix = FormatPrefix(GetTickCount() - m_StartTick, channel, level);
    std::fwrite(prefix.data(), 1, prefix.size(), m_File);
}

void CLog::Flush()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (m_File)
        std::fflush(m_File);
}

void ShowMessage(const char* caption, const char* message)
{
    CLog& log = CLog::GetInstance();
    // Both texts are passed as arguments, not as the format, so percent signs in them are printed
    // as they are.
    log.Print("message", 1, "caption: %s\nmessage: %s", caption ? caption : "", message ? message : "");
    // Level 1 lines are not flushed by WriteLine, and the box below blocks until it is closed;
    // flushing first puts the text in the file before that wait.
    log.Flush();
    if (!g_MessageBoxesSuppressed)
        MessageBoxA(nullptr, message ? message : "", caption ? caption : "", MB_OK);
}

void ShowMessageText(const char* message)
{
    ShowMessage("Message", message);
}

void ShowMessageFormat(const char* caption, const char* format, ...)
{
    char buffer[2048] = {};
    if (format)
    {
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        va_end(args);
    }
    ShowMessage(caption, buffer);
}

bool GetMessageBoxesSuppressed()
{
    return g_MessageBoxesSuppressed;
}

void SetMessageBoxesSuppressed(bool suppressed)
{
    g_MessageBoxesSuppressed = suppressed;
}

} // namespace mw::core
