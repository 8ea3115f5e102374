/*
 * Checks what the process-wide log writes and when: the prefix, truncation, flushing by level,
 * UTF-8 output, reports in place of message boxes, held lines and concurrent writers. Apart from
 * the prefix test, each test opens the single CLog instance on a file in its own temporary folder,
 * prints, and reads the raw bytes back. Printing before opening would send the lines to whatever
 * file was opened last.
 */
#include "core/Log.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/TextHelpers.h"
#include "tests/support/TempDir.h"

namespace
{

using mw::core::CLog;

// The log is process-wide; each test opens it on a file of its own.
struct LogFile
{
    mw::test::CTempDir dir;
    // Must stay declared after dir, because members are initialised in declaration order and this
    // one uses dir.Path().
    std::filesystem::path path = dir.Path() / "log.mwlog";
    LogFile() { CLog::GetInstance().Open(mw::core::Utf8ToWide(path.string())); }
    std::string Read() const { return mw::test::ReadFileBytes(path); }
};

TEST(Log, PrefixSplitsElapsedTimeWithoutWrappingHours)
{
    // 3725042 ms is 3600000 + 2 * 60000 + 5 * 1000 + 42, hence 01:02:05:042.
    EXPECT_EQ(CLog::FormatPrefix(3725042, "app", 1), "[01:02:05:042][app][1]: ");
    EXPECT_EQ(CLog::FormatPrefix(0, "core", 3), "[00:00:00:000][core][3]: ");
    // 100 hours stay 100: hours are not taken modulo 24.
    EXPECT_EQ(CLog::FormatPrefix(360000000u + 59999u, "x", 0), "[100:00:59:999][x][0]: ");
}

TEST(Log, OpenTruncatesAndWritesCreatedLine)
{
    mw::test::CTempDir dir;
    auto path = dir.Write("log.mwlog", "old contents that must go\n");
    CLog::GetInstance().Open(mw::core::Utf8ToWide(path.string()));
    // The created line has level 1 and may still be buffered, so it has to be flushed before the
    // file is read.
    CLog::GetInstance().Flush();
    std::string text = mw::test::ReadFileBytes(path);
    EXPECT_EQ(text.find("old contents"), std::string::npos);
    EXPECT_NE(text.find("[log][1]: log created\n"), std::string::npos);
}

TEST(Log, ErrorLinesReachTheDiskAtOnceOthersAfterFlush)
{
    LogFile log;
    CLog::GetInstance().Print("core", 1, "information %d", 1);
    EXPECT_EQ(log.Read().find("information 1"), std::string::npos);
    // A level 3 line pushes out the whole buffer, so the earlier level 1 line appears with it.
    CLog::GetInstance().Print("core", 3, "error %s", "now");
    std::string text = log.Read();
    EXPECT_NE(text.find("[core][1]: information 1\n"), std::string::npos);
    EXPECT_NE(text.find("[core][3]: error now\n"), std::string::npos);
}

TEST(Log, WideLinesAreWrittenAsUtf8)
{
    LogFile log;
    // In PrintW, %s takes a UTF-16 string. Each U+00E9 in it becomes the two bytes C3 A9 in the
    // file.
    CLog::GetInstance().PrintW("font", 2, u"Resource declaration \"%s\" already loaded. %d", u"\u00e9t\u00e9", 7);
    CLog::GetInstance().Flush();
    EXPECT_NE(log.Read().find("[font][2]: Resource declaration \"\xc3\xa9t\xc3\xa9\" already loaded. 7\n"),
              std::string::npos);
}

TEST(Log, SuppressedReportIsOneEntryOfTwoLines)
{
    LogFile log;
    ASSERT_TRUE(mw::core::GetMessageBoxesSuppressed());
    mw::core::ShowMessage("Error", "strings.bindump is corrupted");
    // The entry has level 1 but is read without a Flush, so ShowMessage itself has to get it to
    // the disk.
    std::string text = log.Read();
    EXPECT_NE(text.find("[message][1]: caption: Error\nmessage: strings.bindump is corrupted\n"), std::string::npos);
}

TEST(Log, FormattedReportIsCutAt2047Characters)
{
    LogFile log;
    std::string longText(5000, 'x');
    mw::core::ShowMessageFormat("Warning", "%s", longText.c_str());
    std::string text = log.Read();
    // The label and the newline enclose exactly 2047 characters, which fixes the length of the
    // cut.
    std::string expected = "message: " + std::string(2047, 'x') + "\n";
    EXPECT_NE(text.find(expected), std::string::npos);
    EXPECT_EQ(text.find(std::string(2048, 'x')), std::string::npos);
}

TEST(Log, HeldLinesFollowTheCreatedLineUpToTheirLimit)
{
    mw::test::CTempDir dir;
    const std::filesystem::path before = dir.Path() / "before.mwlog";
    const std::filesystem::path after = dir.Path() / "after.mwlog";
    CLog& log = CLog::GetInstance();
    log.Open(mw::core::Utf8ToWide(before.string()));
    log.Print("app", 1, "into the first file");
    // Hold closes the current file and keeps later lines in memory, even level 3 ones, until the
    // next Open writes them.
    log.Hold();
    EXPECT_FALSE(log.IsOpen());
    log.Print("gamepack", 3, "game.pack is invalid");
    log.PrintW("app", 1, u"held %ls", u"wide");
    // Lines past the limit are not kept; one that fits after them still is.
    const std::string filler(1000, 'f');
    // The text alone adds up to at least kHeldBytes. With the prefixes and the two lines above,
    // the total exceeds the limit, so the last filler cannot be kept.
    for (size_t held = 0; held < CLog::kHeldBytes; held += filler.size())
        log.Print("core", 0, "%s", filler.c_str());
    // With its prefix this line is larger than the whole limit, so it could not be held even in an
    // empty buffer.
    log.Print("core", 0, "%s", std::string(CLog::kHeldBytes, 'x').c_str());
    log.Open(mw::core::Utf8ToWide(after.string()));
    log.Print("app", 1, "written at once");
    log.Flush();

    const std::string first = mw::test::ReadFileBytes(before);
    EXPECT_NE(first.find("into the first file"), std::string::npos);
    EXPECT_EQ(first.find("game.pack is invalid"), std::string::npos);
    const std::string text = mw::test::ReadFileBytes(after);
    // Held lines are timed 0, right after the created line.
    const std::string expectedStart = "][log][1]: log created\n"
                                      "[00:00:00:000][gamepack][3]: game.pack is invalid\n"
                                      "[00:00:00:000][app][1]: held wide\n";
    // The created line's own time varies, so the match starts just after its 13 characters. That
    // offset also proves nothing precedes the line.
    EXPECT_EQ(text.find(expectedStart), std::string("[00:00:00:000").size()) << text.substr(0, 200);
    EXPECT_EQ(text.find(std::string(CLog::kHeldBytes, 'x')), std::string::npos);
    const size_t kept = text.find("written at once");
    ASSERT_NE(kept, std::string::npos);
    // The 64 leaves room for the created line's time and the prefix of the line printed after
    // Open. The lower bound below shows that lines were kept until less than one filler's length
    // was free.
    EXPECT_LE(kept, expectedStart.size() + CLog::kHeldBytes + 64);
    EXPECT_GT(kept, CLog::kHeldBytes - filler.size());
}

TEST(Log, LinesFromSeveralThreadsNeverInterleave)
{
    LogFile log;
    constexpr int kThreads = 8;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                CLog::GetInstance().Print("sound", 0, "thread %d line %d %s", t, i, "payload-payload-payload");
        });
    // Every writer has to finish before the flush, or the count below could miss lines.
    for (auto& thread : threads)
        thread.join();
    CLog::GetInstance().Flush();
    std::string text = log.Read();
    size_t lines = 0;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        std::string line = text.substr(start, end - start);
        // The file also holds the created line, so only lines from this test's category are
        // counted.
        if (line.find("[sound]") != std::string::npos)
        {
            ++lines;
            EXPECT_NE(line.find(" payload-payload-payload"), std::string::npos) << line;
            EXPECT_EQ(line.front(), '[') << line;
            // A whole line has three opening brackets: time, category and level. A fourth would
            // mean another line's prefix got mixed in.
            EXPECT_EQ(std::count(line.begin(), line.end(), '['), 3) << line;
        }
        start = end + 1;
    }
    EXPECT_EQ(lines, static_cast<size_t>(kThreads * kLines));
}

} // namespace
