#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace mw::core
{

// The process-wide text log "log.mwlog". Each line is
// "[hh:mm:ss:mmm][channel][level]: message\n", timed from Open. Levels:
// 0 detail, 1 information, 2 warning, 3 error; errors are flushed at once.
// Lines written before the first successful Open (or after Hold) are kept in
// memory, the first kHeldBytes of them, and written after "log created",
// timed 0: the start-up reads the data that names the log's folder before it
// can open the log there. A process that never opens the log writes nothing.
// Safe to write from several threads: each line is written whole under a lock.
class CLog
{
public:
    static CLog& GetInstance();

    // Bytes of lines kept before the first Open; later ones are dropped.
    static constexpr size_t kHeldBytes = 64 * 1024;

    // Truncates and opens the file; "log created" is its first line, the
    // lines held until then follow it. A file that cannot be opened leaves
    // the log closed (and still holding).
    void Open(const std::u16string& path);
    bool IsOpen() const;
    // Closes the file, when one is open, and holds the lines from now on
    // until the next Open.
    void Hold();

    void Print(const char* channel, int level, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void PrintV(const char* channel, int level, const char* format, va_list args);
    // Wide format as mw::core::FormatW understands it; written as UTF-8.
    void PrintW(const char* channel, int level, const char16_t* format, ...);
    void WritePrefix(const char* channel, int level);
    void Flush();

    // The line prefix for a time since Open; exposed for tests.
    static std::string FormatPrefix(uint32_t elapsedMs, const char* channel, int level);

private:
    CLog() = default;
    void WriteLine(const char* channel, int level, const std::string& message);
    // Whether a line written now would go anywhere.
    bool IsTaking() const;

    mutable std::mutex m_Lock;
    std::FILE* m_File = nullptr;
    // Tick count (ms) when the log was opened.
    uint32_t m_StartTick = 0;
    // Lines written before the first successful Open, prefixed and ended.
    std::string m_Held;
    bool m_Holding = true;
};

// Reports a caption and a message: always to the log (channel "message",
// level 1), and in a message box only while boxes are not suppressed.
void ShowMessage(const char* caption, const char* message);
// ShowMessage with the caption "Message".
void ShowMessageText(const char* message);
// Formats the message into 2048 characters (longer results are cut), then ShowMessage.
void ShowMessageFormat(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Message boxes are suppressed from the start.
bool GetMessageBoxesSuppressed();
void SetMessageBoxesSuppressed(bool suppressed);

} // namespace mw::core
